#include "effects/kernels/shiftColorCtx.h"

#include "effects/kernels/shiftChannelCtx.h"

void SHIFTCOLORCTX_SHIFTCOLORFX(CGContext* context, float a)
{
    SHIFTCHANNELCTX_SHIFTCHANNELFX(context, a, a, a);
}
