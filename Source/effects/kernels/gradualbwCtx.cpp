#include "effects/kernels/gradualbwCtx.h"

#include "effects/kernels/fxUtils.h"
#include "platform/quartz/CGContext.h"

#include <algorithm>

namespace {

int greyLevel(const pixRec& p, SInt16 mode)
{
    const int r = p.r, g = p.g, b = p.b;
    switch (mode) {
    case 2: return (2 * r + g) / 3;
    case 3: return (r + g) / 2;
    case 4: return r;
    case 5: return g;
    case 6: return b;
    // Premultiplied bytes: the pixel's range ends at its alpha, not at 255.
    case 7: return std::clamp((2 * r + 4 * g - 4 * b) / 2, 0, int(p.a));
    default: return (r + g + b) / 3;
    }
}

} // namespace

void GRADUALBWCTX_GRADUALBWFX(CGContext* context, double amount, SInt16 mode)
{
    if (!fxFinite(amount))
        return;
    const float f = float(amount / 100);
    fxForEachPixel(context, [&](pixRec& p) {
        const int grey = greyLevel(p, mode);
        auto mix = [&](unsigned char c) {
            // Clamped before the conversion: a huge amount lies beyond any int.
            return static_cast<unsigned char>(std::clamp((grey - c) * f + c, 0.0f, float(p.a)));
        };
        p.r = mix(p.r);
        p.g = mix(p.g);
        p.b = mix(p.b);
    });
}
