// The registry rows of the UBlurSharpenFx effect types: menu position
// and add action, panel (interface file, title, slider labels, colour wells,
// own controls), defaults (product word, s1 …, colours, size dependence).

#include "effects/stack/FxRegistry.h"
#include "effects/types/UBlurSharpenFx.h"

QList<FxTypeRow> fxBlurSharpenTypes()
{
    return withFamily<FxTypeRow>(
        "Blur & Sharpen",
        {
            fxType<TFxGaussBlur>(33, "addGaussBlurFx", {"fxGaussBlur", "Gaussian Blur", {"Radius"}},
                                 {"gaussBlur", {0}}),
            fxType<TFxMotionBlur>(34, "addMotionBlurFx", {"fxMotionBlur", "Motion Blur", {"Length", "Angle"}},
                                  {"motionBlur", {0, 0}}),
            fxType<TFxZoomBlur>(35, "addZoomBlurFx", {"fxZoomBlur", "Zoom Blur", {"Across", "Down", "Amount"}},
                                {"zoomBlur", {50, 50, 12}}),
            fxType<TFxNoiseReduce>(36, "addNoiseReduceFx", {"fxNoiseReduce", "Noise Reduction", {"Noise", "Sharpness"}},
                                   {"noiseReduce", {0, 50}}),
            fxType<TFxLuminanceSharpen>(37, "addLuminanceSharpenFx",
                                        {"fxLuminanceSharpen", "Sharpen Luminance", {"Sharpness"}},
                                        {"luminanceSharpen", {0}}),
            fxType<TFxUnsharpenMask>(38, "addUnsharpenMaskFx",
                                     {"fxUnsharpenMask", "Unsharp Mask", {"Radius", "Intensity"}},
                                     {"unsharpenMask", {25, 50}}),
        });
}
