/*
 * Passes one shift to the channel kernel for red, green and blue alike.
 */
#include "effects/shiftColorCtx.h"

#include "effects/shiftChannelCtx.h"

void SHIFTCOLORCTX_SHIFTCOLORFX(CGContext* context, float a)
{
    SHIFTCHANNELCTX_SHIFTCHANNELFX(context, a, a, a);
}
