// The registry rows of the UBlurSharpenFx effect types: menu position
// and add action, panel (interface file, title, slider labels, colour wells,
// own controls), defaults (product word, s1 …, colours, size dependence).

#include "effects/kernels/gaussBlurCtx.h"
#include "effects/kernels/luminanceSharpenCtx.h"
#include "effects/kernels/motionBlurCtx.h"
#include "effects/kernels/noiseReductionCtx.h"
#include "effects/kernels/unsharpenMaskCtx.h"
#include "effects/kernels/zoomBlurCtx.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UBlurSharpenFx.h"

// Builds the rows that tie each blur and sharpen class to its menu entry, panel, defaults and
// kernel; withFamily then puts the family name on every row. The first panel string is the
// interface name that myNibName returns and loadView builds from, so both depend on it. Defaults
// follow the order of the slider labels: Noise Reduction starts with Noise 0 and Sharpness 50, and
// s3 to s6 are left alone. Zoom Blur has its own lambda because its second value is reversed: a
// Down of 30 reaches the filter as 70.
QList<FxTypeRow> fxBlurSharpenTypes()
{
    return withFamily<FxTypeRow>(
        "Blur & Sharpen",
        {
            fxType<TFxGaussBlur>(33, "addGaussBlurFx", {"fxGaussBlur", "Gaussian Blur", {"Radius"}}, {"gaussBlur", {0}},
                                 sliderKernel<GAUSSBLURCTX_GAUSSBLURFX>),
            fxType<TFxMotionBlur>(34, "addMotionBlurFx", {"fxMotionBlur", "Motion Blur", {"Length", "Angle"}},
                                  {"motionBlur", {0, 0}}, sliderKernel<MOTIONBLURCTX_MOTIONBLURFX>),
            fxType<TFxZoomBlur>(35, "addZoomBlurFx", {"fxZoomBlur", "Zoom Blur", {"Across", "Down", "Amount"}},
                                {"zoomBlur", {50, 50, 12}},
                                [](CGContext* context, const TFxGeneric& fx) {
                                    // The second slider counts from the top of the picture.
                                    ZOOMBLURCTX_ZOOMBLURFX(context, fx.s1, 100 - fx.s2, fx.s3);
                                }),
            fxType<TFxNoiseReduce>(36, "addNoiseReduceFx", {"fxNoiseReduce", "Noise Reduction", {"Noise", "Sharpness"}},
                                   {"noiseReduce", {0, 50}}, sliderKernel<NOISEREDUCTIONCTX_REDUCENOISEFX>),
            fxType<TFxLuminanceSharpen>(
                37, "addLuminanceSharpenFx", {"fxLuminanceSharpen", "Sharpen Luminance", {"Sharpness"}},
                {"luminanceSharpen", {0}}, sliderKernel<LUMINANCESHARPENCTX_LUMINANCESHARPENFX>),
            fxType<TFxUnsharpenMask>(38, "addUnsharpenMaskFx",
                                     {"fxUnsharpenMask", "Unsharp Mask", {"Radius", "Intensity"}},
                                     {"unsharpenMask", {25, 50}}, sliderKernel<UNSHARPENMASKCTX_UNSHARPENMASKFX>),
        });
}
