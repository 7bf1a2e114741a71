/*
 * Checks the counting of a bitmap's levels into a histogram record and the drawing of such records
 * as curves. The counting tests use bitmaps of a few pixels whose bins can be added up by hand.
 * The drawing tests mostly fill in counts directly and probe pixels just inside and outside the
 * expected curve, in coordinates that run upwards from the bottom edge. At 90 rows high, the
 * reference count, which is the mean for whole images and the given maximum for a single curve,
 * reaches row 30.
 */
#include "effects/kernels/histogramCtx.h"

#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Pixels are listed row by row from the top. The height is a whole-number division, so the list
// must fill complete rows, and colour values must not exceed their alpha because they are stored
// as given.
CGContextRef bitmapOf(int width, const std::vector<QRgb>& premultipliedPixels)
{
    const int height = int(premultipliedPixels.size()) / width;
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, width, height), true);
    for (std::size_t i = 0; i < premultipliedPixels.size(); ++i)
        CGBitmapContextGetQImage(c)->setPixel(int(i) % width, int(i) / width, premultipliedPixels[i]);
    return c;
}

void expectEmpty(const THistogram& h)
{
    EXPECT_EQ(h.total, 0u);
    EXPECT_EQ(h.maxAll, 0u);
    for (const histArray* counts : {&h.red, &h.green, &h.blue, &h.brt})
        EXPECT_EQ(*counts, histArray{});
}

// Each level of the histogram's red channel counted evenly, `mean` pixels each.
THistogram evenRed(UInt32 mean)
{
    // The total is mean × 255 although there are 256 bins, so that dividing it by 255 gives back
    // the mean exactly: 2550 / 255 = 10.
    THistogram h;
    h.red.fill(mean);
    h.total = mean * 255;
    return h;
}

// The pixel whose square spans [yUp, yUp + 1] in y-up coordinates.
QRgb pixelUp(const QImage& image, int x, int yUp) { return image.pixel(x, image.height() - 1 - yUp); }

} // namespace

TEST(HistogramCount, BlackAndWhitePixel)
{
    const THistogram h = HISTOGRAMCTX_CREATEHISTOGRAM(bitmapOf(2, {qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    for (const histArray* counts : {&h.red, &h.green, &h.blue, &h.brt}) {
        EXPECT_EQ((*counts)[0], 1u);
        EXPECT_EQ((*counts)[255], 1u);
        // The sum over the channel shows that the bins between 0 and 255 are empty, which the two
        // checks above do not.
        EXPECT_EQ(std::accumulate(counts->begin(), counts->end(), 0u), 2u);
    }
    EXPECT_EQ(h.total, 2u);
    for (UInt32 maximum : {h.maxRed, h.maxGreen, h.maxBlue, h.maxBrt, h.maxAll})
        EXPECT_EQ(maximum, 1u);
}

TEST(HistogramCount, LevelsBrightnessAndMaxima)
{
    // 3 × 2, the stored (premultiplied) bytes counted as they are.
    const THistogram h = HISTOGRAMCTX_CREATEHISTOGRAM(bitmapOf(3, {
                                                                      qRgb(30, 60, 90),
                                                                      qRgb(30, 60, 91),
                                                                      qRgb(30, 61, 200),
                                                                      qRgb(30, 0, 0),
                                                                      qRgba(10, 20, 30, 40),
                                                                      qRgba(0, 0, 0, 0),
                                                                  }));
    // The fully transparent pixel is counted too, as level 0 in each channel; that is why blue[0]
    // is 2, together with the pixel (30, 0, 0).
    EXPECT_EQ(h.total, 6u);
    EXPECT_EQ(h.red[30], 4u);
    EXPECT_EQ(h.red[10], 1u);
    EXPECT_EQ(h.red[0], 1u);
    EXPECT_EQ(h.green[60], 2u);
    EXPECT_EQ(h.blue[0], 2u);
    // Brightness is the plain mean of the three bytes with the fraction dropped, so 181 / 3 =
    // 60.33 falls into bin 60 as well.
    EXPECT_EQ(h.brt[60], 2u) << "180 / 3 and 181 / 3";
    EXPECT_EQ(h.brt[97], 1u) << "291 / 3";
    EXPECT_EQ(h.brt[10], 1u) << "30 / 3";
    EXPECT_EQ(h.brt[20], 1u) << "60 / 3";
    EXPECT_EQ(h.brt[0], 1u);
    EXPECT_EQ(h.maxRed, 4u);
    EXPECT_EQ(h.maxGreen, 2u);
    EXPECT_EQ(h.maxBlue, 2u);
    EXPECT_EQ(h.maxBrt, 2u);
    // The overall maximum is the largest of the channel maxima, here the four pixels with red 30.
    EXPECT_EQ(h.maxAll, 4u);
}

// Neither has colour channels to count, so the record comes back zeroed instead of partly filled.
TEST(HistogramCount, NilAndGreyBitmapsGiveAnEmptyRecord)
{
    expectEmpty(HISTOGRAMCTX_CREATEHISTOGRAM(nullptr));
    CGContextRef grey = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, 4, 4), true);
    expectEmpty(HISTOGRAMCTX_CREATEHISTOGRAM(grey));
}

// With the four curves switched off an image of the requested size is still made, just fully
// transparent. A zero or negative side gives no image, even with curves to show.
TEST(HistogramImage, NothingShownIsTransparentAndNoSizeIsNil)
{
    const THistogram h = HISTOGRAMCTX_CREATEHISTOGRAM(bitmapOf(2, {qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    const CGImageRef image = HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(h, 40, 30, false, false, false, false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->qimage().size(), QSize(40, 30));
    QImage transparent(40, 30, QImage::Format_ARGB32_Premultiplied);
    transparent.fill(0);
    EXPECT_EQ(image->qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied), transparent);
    EXPECT_EQ(HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(h, 0, 30, true, true, true, true), nullptr);
    EXPECT_EQ(HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(h, 40, -2, true, true, true, true), nullptr);
}

TEST(HistogramImage, EvenCountsReachAThirdOfTheHeightHalfTransparent)
{
    // 256 wide: one bin per pixel column; 90 high: the mean count reaches 30.
    const QImage red = HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(evenRed(10), 256, 90, true, false, false, false)->qimage();
    // Rows 28 and 31 lie on either side of the expected height 30 and avoid the edge itself, where
    // antialiasing makes the values hard to predict.
    for (int x : {5, 100, 250}) {
        EXPECT_EQ(pixelUp(red, x, 0), qRgba(128, 0, 0, 128)) << "column " << x;
        EXPECT_EQ(pixelUp(red, x, 28), qRgba(128, 0, 0, 128)) << "column " << x;
        EXPECT_EQ(qAlpha(pixelUp(red, x, 31)), 0) << "column " << x;
    }
    // Shown curves are drawn red first, then over it the others; the empty ones lie flat.
    const QImage both = HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(evenRed(10), 256, 90, true, true, true, true)->qimage();
    EXPECT_EQ(pixelUp(both, 100, 10), qRgba(128, 0, 0, 128));
}

TEST(HistogramImage, BinsAboveTheMeanRiseHigher)
{
    THistogram h = evenRed(10);
    // The mean comes from the total, which is left unchanged here, so the raised bin does not
    // lower the others. 25 / 10 × 30 = 75 puts row 60 inside the peak and row 80 above it.
    h.red[128] = 25; // 2.5 × the mean: 75 of 90
    h.green = h.red; // green drawn over red, half transparent
    const QImage image = HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(h, 256, 90, true, true, false, false)->qimage();
    EXPECT_GT(qAlpha(pixelUp(image, 128, 60)), 0);
    EXPECT_EQ(qAlpha(pixelUp(image, 128, 80)), 0);
    // Green covers red at alpha 128, so 127 / 255 of what lay below remains: red 128 × 0.498 ≈ 64,
    // alpha 128 + 64 ≈ 191 after rounding.
    const QRgb overlap = pixelUp(image, 40, 10);
    EXPECT_NEAR(qRed(overlap), 64, 1);
    EXPECT_NEAR(qGreen(overlap), 128, 1);
    EXPECT_NEAR(qAlpha(overlap), 191, 1);
}

// Gaps are filled from left to right, each using the already filled value on its left, so two
// empty bins in a row get different heights. A single gap such as bin 200 takes (30 + 30) / 2 = 30
// and disappears.
TEST(HistogramCurve, GapsTakeTheMeanOfTheirNeighbours)
{
    histArray counts{};
    counts.fill(30);
    counts[100] = 0; // filled with (30 + 0) / 2 = 15, then 101 with (15 + 30) / 2 = 22
    counts[101] = 0;
    counts[200] = 0; // without gap filling: drawn at the bottom
    // Draws opaque blue with fill on and stroke off. The image is returned by value, so it remains
    // usable after the context is gone.
    auto draw = [&](bool gaps) {
        CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 256, 90), true);
        HISTOGRAMCTX_CREATEHISTOGRAMCURVEINCONTEXT(c, counts, 30, 0, 0, 1, 1, true, false, gaps);
        return *CGBitmapContextGetQImage(c);
    };
    const QImage filled = draw(true);
    EXPECT_EQ(pixelUp(filled, 200, 20), qRgb(0, 0, 255));
    EXPECT_EQ(pixelUp(filled, 100, 10), qRgb(0, 0, 255));
    // Row 22 is above the filled height 15 but below the 30 of the ordinary bins, so it tells a
    // filled gap from an untouched bin.
    EXPECT_EQ(qAlpha(pixelUp(filled, 100, 22)), 0) << "bin 100 reaches 15";
    EXPECT_EQ(pixelUp(filled, 50, 28), qRgb(0, 0, 255));

    const QImage open = draw(false);
    // Slopes from the neighbouring bins may partly cover the column, so the check asks for less
    // than half coverage and not for full transparency.
    EXPECT_LT(qAlpha(pixelUp(open, 200, 20)), 128);
    EXPECT_LT(qAlpha(pixelUp(open, 100, 10)), 128);
    EXPECT_EQ(pixelUp(open, 50, 28), qRgb(0, 0, 255));
}

TEST(HistogramCurve, StrokeOnlyOutlinesAndNoMaximumLiesFlat)
{
    histArray counts{};
    counts.fill(30);
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 256, 90), true);
    HISTOGRAMCTX_CREATEHISTOGRAMCURVEINCONTEXT(c, counts, 30, 1, 1, 1, 1, false, true, true);
    const QImage& outline = *CGBitmapContextGetQImage(c);
    EXPECT_EQ(qAlpha(pixelUp(outline, 128, 15)), 0) << "the inside is not filled";
    // The top edge runs at height 30, on the border between rows 29 and 30, so the stroke may be
    // split between them. Adding both alphas makes the check independent of that split.
    EXPECT_GT(qAlpha(pixelUp(outline, 128, 29)) + qAlpha(pixelUp(outline, 128, 30)), 200) << "the top edge";

    CGContextRef flat = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 256, 90), true);
    // With a maximum of 0 there is nothing to scale the counts by. The curve must stay at the
    // bottom, although the bins hold 30.
    HISTOGRAMCTX_CREATEHISTOGRAMCURVEINCONTEXT(flat, counts, 0, 1, 1, 1, 1, true, false, false);
    EXPECT_EQ(qAlpha(pixelUp(*CGBitmapContextGetQImage(flat), 128, 5)), 0);
    HISTOGRAMCTX_CREATEHISTOGRAMCURVEINCONTEXT(nullptr, counts, 30, 1, 1, 1, 1, true, true, true);
}
