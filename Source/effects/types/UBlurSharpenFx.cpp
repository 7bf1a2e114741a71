#include "effects/types/UBlurSharpenFx.h"

#include "effects/kernels/gaussBlurCtx.h"
#include "effects/kernels/luminanceSharpenCtx.h"
#include "effects/kernels/motionBlurCtx.h"
#include "effects/kernels/noiseReductionCtx.h"
#include "effects/kernels/unsharpenMaskCtx.h"
#include "effects/kernels/zoomBlurCtx.h"

void TFxGaussBlur::setDefaultValues()
{
    myProductname = QStringLiteral("gaussBlur");
    setValueForKey("s1", 0.0f);
    isSizeDependent = false;
}

void TFxGaussBlur::applyFxToContext(CGContext* context)
{
    GAUSSBLURCTX_GAUSSBLURFX(context, s1);
    postProcess(context);
}

void TFxMotionBlur::setDefaultValues()
{
    myProductname = QStringLiteral("motionBlur");
    setValueForKey("s1", 0.0f);
    setValueForKey("s2", 0.0f);
    isSizeDependent = false;
}

void TFxMotionBlur::applyFxToContext(CGContext* context)
{
    MOTIONBLURCTX_MOTIONBLURFX(context, s1, s2);
    postProcess(context);
}

void TFxZoomBlur::setDefaultValues()
{
    myProductname = QStringLiteral("zoomBlur");
    setValueForKey("s1", 50.0f);
    setValueForKey("s2", 50.0f);
    setValueForKey("s3", 12.0f);
    isSizeDependent = false;
}

void TFxZoomBlur::applyFxToContext(CGContext* context)
{
    // The second slider counts from the top of the picture.
    ZOOMBLURCTX_ZOOMBLURFX(context, s1, 100 - s2, s3);
    postProcess(context);
}

void TFxNoiseReduce::setDefaultValues()
{
    myProductname = QStringLiteral("noiseReduce");
    setValueForKey("s1", 0.0f);
    setValueForKey("s2", 50.0f);
    isSizeDependent = false;
}

void TFxNoiseReduce::applyFxToContext(CGContext* context)
{
    NOISEREDUCTIONCTX_REDUCENOISEFX(context, s1, s2);
    postProcess(context);
}

void TFxLuminanceSharpen::setDefaultValues()
{
    myProductname = QStringLiteral("luminanceSharpen");
    setValueForKey("s1", 0.0f);
    isSizeDependent = false;
}

void TFxLuminanceSharpen::applyFxToContext(CGContext* context)
{
    LUMINANCESHARPENCTX_LUMINANCESHARPENFX(context, s1);
    postProcess(context);
}

void TFxUnsharpenMask::setDefaultValues()
{
    myProductname = QStringLiteral("unsharpenMask");
    setValueForKey("s1", 25.0f);
    setValueForKey("s2", 50.0f);
    isSizeDependent = false;
}

void TFxUnsharpenMask::applyFxToContext(CGContext* context)
{
    UNSHARPENMASKCTX_UNSHARPENMASKFX(context, s1, s2);
    postProcess(context);
}
