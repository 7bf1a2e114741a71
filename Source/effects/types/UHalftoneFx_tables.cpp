// The registry rows of the UHalftoneFx effect types: add action, panel
// (interface file, title, slider labels, colour wells, own controls), defaults
// (product word, s1 …, colours, size dependence). Every screen is size-dependent.

#include "effects/stack/FxRegistry.h"
#include "effects/types/UHalftoneFx.h"

QList<FxTypeRow> fxHalftoneTypes()
{
    return withFamily<TFxGeneric>(
        "Halftone",
        {
            fxType<TFxHalftoneCYMK>("addHalftoneCYMKFx",
                                    {"fxHalftoneCYMK", "CMYK Halftone", {"Width", "Angle", "Sharpness", "GCR", "UCR"}},
                                    {"halftoneCYMK", {10, 0, 70, 100, 50}, {}, kSizeDependent}),
            fxType<TFxDotScreen>("addDotScreenFx",
                                 {"fxDotScreen", "Dot Screen", {"Across", "Up", "Width", "Angle", "Sharpness"}},
                                 {"dotScreen", {50, 50, 10, 0, 70}, {}, kSizeDependent}),
            fxType<TFxCircleScreen>("addCircleScreenFx",
                                    {"fxCircleScreen", "Circle Screen", {"Across", "Up", "Width", "Sharpness"}},
                                    {"circleScreen", {50, 50, 10, 0}, {}, kSizeDependent}),
            fxType<TFxHatchScreen>("addHatchScreenFx",
                                   {"fxHatchScreen", "Hatch Screen", {"Across", "Up", "Width", "Angle", "Sharpness"}},
                                   {"hatchScreen", {50, 50, 10, 0, 70}, {}, kSizeDependent}),
            fxType<TFxLineScreen>("addLineScreenFx",
                                  {"fxLineScreen", "Line Screen", {"Across", "Up", "Width", "Angle", "Sharpness"}},
                                  {"lineScreen", {50, 50, 10, 0, 70}, {}, kSizeDependent}),
        });
}
