// The registry rows of the UHalftoneFx effect types: menu position
// and add action, panel (interface file, title, slider labels, colour wells,
// own controls), defaults (product word, s1 …, colours, size dependence).
// Every screen is size-dependent.

#include "effects/stack/FxRegistry.h"
#include "effects/types/UHalftoneFx.h"

QList<FxTypeRow> fxHalftoneTypes()
{
    return withFamily<FxTypeRow>(
        "Halftone",
        {
            fxType<TFxHalftoneCYMK>(56, "addHalftoneCYMKFx",
                                    {"fxHalftoneCYMK", "CMYK Halftone", {"Width", "Angle", "Sharpness", "GCR", "UCR"}},
                                    {"halftoneCYMK", {10, 0, 70, 100, 50}, {}, kSizeDependent}),
            fxType<TFxDotScreen>(57, "addDotScreenFx",
                                 {"fxDotScreen", "Dot Screen", {"Across", "Up", "Width", "Angle", "Sharpness"}},
                                 {"dotScreen", {50, 50, 10, 0, 70}, {}, kSizeDependent}),
            fxType<TFxCircleScreen>(58, "addCircleScreenFx",
                                    {"fxCircleScreen", "Circle Screen", {"Across", "Up", "Width", "Sharpness"}},
                                    {"circleScreen", {50, 50, 10, 0}, {}, kSizeDependent}),
            fxType<TFxHatchScreen>(59, "addHatchScreenFx",
                                   {"fxHatchScreen", "Hatch Screen", {"Across", "Up", "Width", "Angle", "Sharpness"}},
                                   {"hatchScreen", {50, 50, 10, 0, 70}, {}, kSizeDependent}),
            fxType<TFxLineScreen>(60, "addLineScreenFx",
                                  {"fxLineScreen", "Line Screen", {"Across", "Up", "Width", "Angle", "Sharpness"}},
                                  {"lineScreen", {50, 50, 10, 0, 70}, {}, kSizeDependent}),
        });
}
