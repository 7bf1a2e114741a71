// The registry rows of the UBlurSharpenFx effect types: add action, panel
// (interface file, title, slider labels, colour wells, own controls), defaults
// (product word, s1 …, colours, size dependence).

#include "effects/stack/FxRegistry.h"
#include "effects/types/UBlurSharpenFx.h"

QList<FxTypeRow> fxBlurSharpenTypes()
{
    return withFamily<TFxGeneric>(
        "Blur & Sharpen",
        {
            fxType<TFxGaussBlur>("addGaussBlurFx", {"fxGaussBlur", "Gaussian Blur", {"Radius"}}, {"gaussBlur", {0}}),
            fxType<TFxMotionBlur>("addMotionBlurFx", {"fxMotionBlur", "Motion Blur", {"Length", "Angle"}},
                                  {"motionBlur", {0, 0}}),
            fxType<TFxZoomBlur>("addZoomBlurFx", {"fxZoomBlur", "Zoom Blur", {"Across", "Down", "Amount"}},
                                {"zoomBlur", {50, 50, 12}}),
            fxType<TFxNoiseReduce>("addNoiseReduceFx", {"fxNoiseReduce", "Noise Reduction", {"Noise", "Sharpness"}},
                                   {"noiseReduce", {0, 50}}),
            fxType<TFxLuminanceSharpen>("addLuminanceSharpenFx",
                                        {"fxLuminanceSharpen", "Sharpen Luminance", {"Sharpness"}},
                                        {"luminanceSharpen", {0}}),
            fxType<TFxUnsharpenMask>("addUnsharpenMaskFx", {"fxUnsharpenMask", "Unsharp Mask", {"Radius", "Intensity"}},
                                     {"unsharpenMask", {25, 50}}),
        });
}
