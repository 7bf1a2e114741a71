// The registry rows of the UHalftoneFx effect types: menu position
// and add action, panel (interface file, title, slider labels, colour wells,
// own controls), defaults (product word, s1 …, colours, size dependence).
// Every screen is size-dependent.

#include "effects/kernels/circleScreenCtx.h"
#include "effects/kernels/dotScreenCtx.h"
#include "effects/kernels/halftoneCYMKCtx.h"
#include "effects/kernels/hatchScreenCtx.h"
#include "effects/kernels/lineScreenCtx.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UHalftoneFx.h"

// Builds the screen rows, menu positions 56 to 60. Labels and defaults pair up by position, and
// the sliderKernel at the end of a row takes the values in that same order, so reordering the
// labels alone would put a slider under the wrong name.
QList<FxTypeRow> fxHalftoneTypes()
{
    // The same place can mean different things: the fourth value, 0, is the angle for the dot,
    // hatch and line screens, whose sharpness of 70 comes fifth, but the sharpness itself for the
    // circle screen. The CMYK row has no centre and starts with the width, 10. The empty list
    // stands for no colours and keeps kSizeDependent in its place.
    return withFamily<FxTypeRow>(
        "Halftone",
        {
            fxType<TFxHalftoneCYMK>(56, "addHalftoneCYMKFx",
                                    {"fxHalftoneCYMK", "CMYK Halftone", {"Width", "Angle", "Sharpness", "GCR", "UCR"}},
                                    {"halftoneCYMK", {10, 0, 70, 100, 50}, {}, kSizeDependent},
                                    sliderKernel<HALFTONECYMKCTX_HALFTONECYMKFX>),
            fxType<TFxDotScreen>(
                57, "addDotScreenFx", {"fxDotScreen", "Dot Screen", {"Across", "Up", "Width", "Angle", "Sharpness"}},
                {"dotScreen", {50, 50, 10, 0, 70}, {}, kSizeDependent}, sliderKernel<DOTSCREENCTX_DOTSCREENFX>),
            fxType<TFxCircleScreen>(
                58, "addCircleScreenFx", {"fxCircleScreen", "Circle Screen", {"Across", "Up", "Width", "Sharpness"}},
                {"circleScreen", {50, 50, 10, 0}, {}, kSizeDependent}, sliderKernel<CIRCLESCREENCTX_CIRCLESCREENFX>),
            fxType<TFxHatchScreen>(59, "addHatchScreenFx",
                                   {"fxHatchScreen", "Hatch Screen", {"Across", "Up", "Width", "Angle", "Sharpness"}},
                                   {"hatchScreen", {50, 50, 10, 0, 70}, {}, kSizeDependent},
                                   sliderKernel<HATCHSCREENCTX_HATCHSCREENFX>),
            fxType<TFxLineScreen>(
                60, "addLineScreenFx", {"fxLineScreen", "Line Screen", {"Across", "Up", "Width", "Angle", "Sharpness"}},
                {"lineScreen", {50, 50, 10, 0, 70}, {}, kSizeDependent}, sliderKernel<LINESCREENCTX_LINESCREENFX>),
        });
}
