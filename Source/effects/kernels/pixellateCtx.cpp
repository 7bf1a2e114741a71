/*
 * Splits a bitmap into a grid of blocks and replaces or mixes each block's pixels with the block's
 * mean colour. The entry function checks its input, sizes the grid and hands out bands of block
 * rows; the block function does the averaging and writing in place.
 */
#include "effects/kernels/pixellateCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <cstdint>

namespace {

// trunc(side / 10 × share / 100), at least 1 and at most the side.
int blockSide(int side, float share) { return int(std::clamp(side / 10.0 * share / 100, 1.0, double(side))); }

struct Block {
    int left, top, right, bottom; // right and bottom exclusive, inside the bitmap
};

// Works in two passes: the mean must be complete before the first pixel is overwritten, as source
// and target are the same bytes.
void pixellateBlock(const addrHack& top, std::size_t stride, const Block& block, float k)
{
    auto row = [&](int y) { return addrHack{top.bytes + std::size_t(y) * stride}.pix(); };
    // 64-bit sums: a tenth of a large bitmap's side squared overflows 32 bits.
    std::int64_t red = 0, green = 0, blue = 0, count = 0;
    for (int y = block.top; y < block.bottom; ++y)
        for (int x = block.left; x < block.right; ++x) {
            const pixRec& p = row(y)[x];
            red += p.r, green += p.g, blue += p.b, ++count;
        }
    pixRec average{};
    average.a = 255;
    // The count is never 0, since each block starts inside the bitmap and is at least one pixel
    // wide and high.
    average.r = static_cast<unsigned char>(red / count), average.g = static_cast<unsigned char>(green / count);
    average.b = static_cast<unsigned char>(blue / count);
    auto mixed = [k](unsigned char pixel, unsigned char mean, unsigned char alpha) {
        // k is the share of the old pixel: with k = 25, a pixel of 200 and a mean of 100 give 125.
        return fxLevel(pixel * double(k) / 100 + mean * (1 - k / 100.0), alpha);
    };
    for (int y = block.top; y < block.bottom; ++y)
        for (int x = block.left; x < block.right; ++x) {
            pixRec& p = row(y)[x];
            if (k > 0)
                p.r = mixed(p.r, average.r, p.a), p.g = mixed(p.g, average.g, p.a), p.b = mixed(p.b, average.b, p.a);
            else
                p = average;
        }
}

} // namespace

void PIXELLATECTX_PIXELLATEFX(CGContext* context, float w, float h, float k)
{
    // Checked before the block sizes are worked out, as a NaN would pass through the clamp into an
    // integer conversion.
    if (!fxFinite(w, h, k))
        return;
    if (!fxIsPixelBitmap(context))
        return;
    const int width = int(CGBitmapContextGetWidth(context)), height = int(CGBitmapContextGetHeight(context));
    const int bw = blockSide(width, w), bh = blockSide(height, h);
    const addrHack top = fxRowAddress(context, 0);
    const std::size_t stride = CGBitmapContextGetBytesPerRow(context);
    // Rows of blocks touch disjoint pixels, so they may run on several cores.
    const int blockRows = (height + bh - 1) / bh;
    forEachRowBand(blockRows, std::int64_t(width) * bh, [&](int first, int last) {
        for (int by = first; by < last; ++by)
            for (int left = 0; left < width; left += bw)
                pixellateBlock(top, stride,
                               {left, by * bh, std::min(left + bw, width), std::min((by + 1) * bh, height)}, k);
    });
}
