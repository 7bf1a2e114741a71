/*
 * Shifts all three channels alike by passing a three times to the per-channel kernel.
 */
#include "effects/kernels/shiftColorCtx.h"

#include "effects/kernels/shiftChannelCtx.h"
#include "platform/quartz/CGContext.h"

void SHIFTCOLORCTX_SHIFTCOLORFX(CGContext* context, float a) { SHIFTCHANNELCTX_SHIFTCHANNELFX(context, a, a, a); }
