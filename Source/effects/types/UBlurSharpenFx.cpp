/*
 * Applies each blur or sharpen effect by handing its slider values to one filter procedure that
 * works on the context. postProcess comes last in each method, so that it sees the filtered
 * picture.
 */
#include "effects/types/UBlurSharpenFx.h"

#include "effects/kernels/gaussBlurCtx.h"
#include "effects/kernels/luminanceSharpenCtx.h"
#include "effects/kernels/motionBlurCtx.h"
#include "effects/kernels/noiseReductionCtx.h"
#include "effects/kernels/unsharpenMaskCtx.h"
#include "effects/kernels/zoomBlurCtx.h"

void TFxGaussBlur::applyFxToContext(CGContext* context)
{
    GAUSSBLURCTX_GAUSSBLURFX(context, s1);
    postProcess(context);
}

void TFxMotionBlur::applyFxToContext(CGContext* context)
{
    MOTIONBLURCTX_MOTIONBLURFX(context, s1, s2);
    postProcess(context);
}

// With s2 at 20 the filter receives 80. The kernel in this type's registry row makes the same
// conversion, so the two have to stay in step.
void TFxZoomBlur::applyFxToContext(CGContext* context)
{
    // The second slider counts from the top of the picture.
    ZOOMBLURCTX_ZOOMBLURFX(context, s1, 100 - s2, s3);
    postProcess(context);
}

void TFxNoiseReduce::applyFxToContext(CGContext* context)
{
    NOISEREDUCTIONCTX_REDUCENOISEFX(context, s1, s2);
    postProcess(context);
}

void TFxLuminanceSharpen::applyFxToContext(CGContext* context)
{
    LUMINANCESHARPENCTX_LUMINANCESHARPENFX(context, s1);
    postProcess(context);
}

void TFxUnsharpenMask::applyFxToContext(CGContext* context)
{
    UNSHARPENMASKCTX_UNSHARPENMASKFX(context, s1, s2);
    postProcess(context);
}
