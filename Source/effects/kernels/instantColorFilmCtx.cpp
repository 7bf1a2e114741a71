/*
 * Tints the picture by drawing flat colour panes over it in table order, then multiplies a
 * vignette over the result.
 */
#include "effects/kernels/instantColorFilmCtx.h"

#include "effects/kernels/fxUtils.h"

#include <array>

namespace {

struct Pane {
    RGBColor colour;
    CGBlendMode mode;
    float alpha;
};

// The order counts: each pane blends with what the panes before it left, so swapping an exclusion
// with a soft light changes the colours.
const std::array<Pane, 4> kPanes{{
    {{0x0707, 0x0101, 0x4242}, kCGBlendModeExclusion, 1},
    {{0xDEDE, 0x9B9B, 0x8282}, kCGBlendModeSoftLight, 0.75f},
    {{0xFEFE, 0xD1D1, 0xEBEB}, kCGBlendModeSoftLight, 0.5f},
    {{0x0707, 0x0000, 0x4444}, kCGBlendModeExclusion, 1},
}};

} // namespace

void INSTANTCOLORFILMCTX_INSTANTCOLORFILMFX(CGContext* context)
{
    if (!context)
        return;
    for (const Pane& pane : kPanes)
        fxFillWithBlendModeAndAlpha(context, pane.colour, pane.mode, pane.alpha);
    const CGImageRef vignette = FXUTILS_CREATEVIGNETTEIMAGE(fxContextRect(context), 33, 100);
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, vignette, kCGBlendModeMultiply, 1);
}
