#include "effects/kernels/edgeDetectCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

#include <cstdlib>

namespace {

int difference(const pixRec& p, const pixRec& q)
{
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
}

// A colour component of 0 to 1 as a byte: cut toward zero, its low 8 bits kept.
unsigned char colourByte(double component) { return static_cast<unsigned char>(int(component * 255)); }

pixRec colourRec(double r, double g, double b)
{
    pixRec colour{};
    colour.r = colourByte(r), colour.g = colourByte(g), colour.b = colourByte(b);
    return colour;
}

} // namespace

void EDGEDETECTCTX_EDGEDETECTFX(CGContext* context, bool paintOthers, double t, double m, double edgeRed,
                                double edgeGreen, double edgeBlue, double otherRed, double otherGreen, double otherBlue)
{
    if (!fxFinite(t, m, edgeRed, edgeGreen, edgeBlue, otherRed, otherGreen, otherBlue))
        return;
    if (!fxIsPixelBitmap(context))
        return;
    const double threshold = t / 100 * 255;
    const double keep = m / 100, take = 1 - keep;
    const bool mixes = take < 1;
    const pixRec edge = colourRec(edgeRed, edgeGreen, edgeBlue);
    const pixRec other = colourRec(otherRed, otherGreen, otherBlue);
    const int width = int(CGBitmapContextGetWidth(context)), height = int(CGBitmapContextGetHeight(context));
    const addrHack top = fxRowAddress(context, 0);
    const std::size_t stride = CGBitmapContextGetBytesPerRow(context);
    // One serial pass from the top left: the right and lower neighbours a pixel
    // looks at are not yet rewritten, so no copy of the bitmap is needed.
    for (int y = 0; y < height; ++y) {
        const pixRecPtr row = addrHack{top.bytes + std::size_t(y) * stride}.pix();
        const pixRecPtr below = y + 1 < height ? addrHack{top.bytes + std::size_t(y + 1) * stride}.pix() : nullptr;
        for (int x = 0; x < width; ++x) {
            pixRec& p = row[x];
            const int sum = (x + 1 < width ? difference(p, row[x + 1]) : 0) + (below ? difference(p, below[x]) : 0);
            const pixRec* paint = sum > threshold ? &edge : paintOthers ? &other : nullptr;
            if (!paint && !mixes)
                continue;
            // The mix runs on every pixel, painted or not.
            const pixRec old = p;
            const pixRec now = paint ? fxUnderAlpha(*paint, p.a) : old;
            auto mixed = [&](unsigned char n, unsigned char o) {
                return mixes ? fxLevel(n * take + o * keep, p.a) : n;
            };
            p.r = mixed(now.r, old.r);
            p.g = mixed(now.g, old.g);
            p.b = mixed(now.b, old.b);
        }
    }
}
