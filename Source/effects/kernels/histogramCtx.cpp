/*
 * Counts a bitmap's levels and draws such counts as curves. The counting pass fills a plain record
 * that owns all its data, so the bitmap may change or go away afterwards. The image builder takes
 * that record, allocates a clear bitmap and calls the curve drawer once for each chosen channel,
 * all with one shared scale so that their heights can be compared.
 */
#include "effects/kernels/histogramCtx.h"

#include "effects/kernels/fxUtils.h"
#include "toolkit/CGCocoaGlue.h"

#include <algorithm>
#include <cstdint>

namespace {

UInt32 largest(const histArray& counts) { return *std::max_element(counts.begin(), counts.end()); }

} // namespace

THistogram HISTOGRAMCTX_CREATEHISTOGRAM(CGContext* context)
{
    THistogram h;
    if (!context || CGBitmapContextGetBitsPerPixel(context) != 32)
        return h;
    const int width = int(CGBitmapContextGetWidth(context));
    const int height = int(CGBitmapContextGetHeight(context));
    // The walk is serial because all pixels add to the same counters; the banded fxForEachPixel
    // would make the cores race on them.
    for (int y = 0; y < height; ++y) {
        const pixRecPtr row = fxRowAddress(context, y).pix();
        for (int x = 0; x < width; ++x) {
            const pixRec p = row[x];
            ++h.red[p.r];
            ++h.green[p.g];
            ++h.blue[p.b];
            // The sum is at most 765, so the index stays within 0 to 255.
            ++h.brt[(p.r + p.g + p.b) / 3];
        }
        h.total += UInt32(width);
    }
    h.maxRed = largest(h.red);
    h.maxGreen = largest(h.green);
    h.maxBlue = largest(h.blue);
    h.maxBrt = largest(h.brt);
    h.maxAll = std::max({h.maxRed, h.maxGreen, h.maxBlue, h.maxBrt});
    return h;
}

void HISTOGRAMCTX_CREATEHISTOGRAMCURVEINCONTEXT(CGContext* context, const histArray& counts, UInt32 scaleMax, float red,
                                                float green, float blue, float alpha, bool fill, bool stroke, bool gaps)
{
    if (!context)
        return;
    const double width = double(CGBitmapContextGetWidth(context));
    const double height = double(CGBitmapContextGetHeight(context));
    // Bin i stands at i × dx, so bin 255 ends one step short of the right edge and the closing
    // line runs down from there.
    const double dx = width / 256;
    histArray c = counts; // a filled gap feeds the next one
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
    CGContextSetRGBStrokeColor(context, red, green, blue, alpha);
    CGContextMoveToPoint(context, 0, 0);
    for (std::size_t i = 0; i < 256; ++i) {
        // Going left to right, counts 8, 0, 0, 4 become 8, 4, 4, 4, since the second gap already
        // sees the filled first one. The end bins lack a neighbour and stay as they are. The
        // 64-bit sum cannot overflow.
        if (gaps && i > 0 && i < 255 && c[i] == 0)
            c[i] = UInt32((std::uint64_t(c[i - 1]) + c[i + 1]) / 2);
        // A count of 50 at scaleMax 100 in a height of 300 reaches 50; counts above three times
        // scaleMax run off the top.
        const double y = scaleMax == 0 ? 0.0 : double(c[i]) / scaleMax * height / 3.0;
        CGContextAddLineToPoint(context, double(i) * dx, y);
    }
    CGContextAddLineToPoint(context, width, 0);
    CGContextClosePath(context);
    // Filling uses up the current path, so a stroke after it would find nothing; fill wins when
    // both are set.
    if (fill)
        CGContextFillPath(context);
    else if (stroke)
        CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

CGImageRef HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(const THistogram& histogram, SInt32 width, SInt32 height, bool showRed,
                                             bool showGreen, bool showBlue, bool showBrt)
{
    // A histogram of fewer than 255 pixels has a mean cut to 0, which draws every curve flat.
    if (width < 1 || height < 1)
        return nullptr;
    const CGRect field = CGRectMake(0, 0, width, height);
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(field, true);
    if (!context)
        return nullptr;
    CGContextClearRect(context, field);
    // Scaled to the mean count: an even share reaches about a third of the height.
    const auto mean = UInt32(histogram.total / 255.0);
    // The counts are held by reference, so the table is only good while the histogram lives.
    struct Curve {
        bool shown;
        const histArray& counts;
        float r, g, b;
    } const curves[] = {
        {showRed, histogram.red, 1, 0, 0},
        {showGreen, histogram.green, 0, 1, 0},
        {showBlue, histogram.blue, 0, 0, 1},
        {showBrt, histogram.brt, 1, 1, 1},
    };
    // Later curves lie over earlier ones at half alpha, with brightness on top.
    for (const Curve& curve : curves)
        if (curve.shown)
            HISTOGRAMCTX_CREATEHISTOGRAMCURVEINCONTEXT(context, curve.counts, mean, curve.r, curve.g, curve.b, 0.5f,
                                                       true, true, true);
    return CGBitmapContextCreateImageAndRelease(context);
}
