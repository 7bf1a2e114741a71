/*
 * Fills contexts with a small tiled cell and compares the pixels with a formula for the tile at
 * each position. The callback draws the cell, the helpers wrap it in a pattern and make it the
 * fill of a context, and the fills then repeat it. The tests cover the tiles' fixed origin, gaps
 * between cells, grey contexts and path fills. The last one covers arguments that give no pattern
 * and the release of the caller's info.
 */
#include "platform/quartz/CGPattern.h"
#include "platform/quartz/CGContext.h"

#include <gtest/gtest.h>

namespace {

// A 3 × 2 cell: its lower row red, its upper row green, with a blue pixel at its lower-left corner.
void drawCell(void*, CGContext* c)
{
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 3, 1));
    CGContextSetRGBFillColor(c, 0, 1, 0, 1);
    CGContextFillRect(c, CGRectMake(0, 1, 3, 1));
    // Must come last, since it paints over the first pixel of the red row.
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 1, 1));
}

// A step above the cell's width of 3 leaves empty columns: step 4 leaves one. The vertical step
// equals the cell's height, so rows have no gap.
CGPatternRef cellPattern(CGFloat step = 3)
{
    const CGPatternCallbacks callbacks{0, &drawCell, nullptr};
    return CGPatternCreate(nullptr, CGRectMake(0, 0, 3, 2), CGAffineTransformIdentity, step, 2,
                           kCGPatternTilingNoDistortion, true, &callbacks);
}

CGContextRef rgbContext(int w, int h)
{
    CGContextRef c = CGBitmapContextCreate(nullptr, std::size_t(w), std::size_t(h), 8, 0, CGColorSpaceCreateDeviceRGB(),
                                           kCGImageAlphaPremultipliedFirst);
    CGBitmapContextGetQImage(c)->fill(Qt::white);
    return c;
}

// The colour the cell puts at the y-up pixel (x, y) of a fill from the lower-left corner.
QRgb expectedAt(int x, int yUp, int step = 3)
{
    // The remainders give the place inside a cell: pixel (4, 3) becomes column 1 of row 1, which
    // is green.
    const int cx = x % step, cy = yUp % 2;
    if (cx >= 3)
        return qRgba(0, 0, 0, 0);
    if (cy == 0)
        return cx == 0 ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
    return qRgb(0, 255, 0);
}

void setPattern(CGContext* c, const CGPatternRef& pattern)
{
    // A pattern space without a base colour space suits a cell that sets its own colours, so alpha
    // is the sole component passed with the pattern. The space is set first because the pattern is
    // read against it.
    CGColorSpaceRef space = CGColorSpaceCreatePattern(nullptr);
    CGContextSetFillColorSpace(c, space);
    const CGFloat alpha = 1;
    CGContextSetFillPattern(c, pattern, &alpha);
}

} // namespace

TEST(CGPattern, TilesFromTheLowerLeftCornerWhateverTheTransform)
{
    for (const bool moved : {false, true}) {
        CGContextRef c = rgbContext(7, 5);
        setPattern(c, cellPattern());
        if (moved)
            CGContextTranslateCTM(c, 1, 1); // user space moves, the tiles do not
        // After the move, starting at (-1, -1) covers the same 7 × 5 pixels as before. Both rounds
        // can so be compared with the same colours, and tiles that followed the transform would
        // show up.
        CGContextFillRect(c, CGRectMake(moved ? -1 : 0, moved ? -1 : 0, 7, 5));
        const QImage& pixels = *CGBitmapContextGetQImage(c);
        for (int yUp = 0; yUp < 5; ++yUp)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(pixels.pixel(x, 4 - yUp), expectedAt(x, yUp)) << x << "," << yUp << " moved " << moved;
    }
}

TEST(CGPattern, StepsLeaveGapsAndAColourEndsThePattern)
{
    CGContextRef c = rgbContext(8, 2);
    CGContextSetRGBFillColor(c, 0, 0, 0, 0);
    // With copy blending the empty gap replaces the white below it by transparent; normal blending
    // would leave it white.
    CGContextSetBlendMode(c, kCGBlendModeCopy);
    setPattern(c, cellPattern(4));
    CGContextFillRect(c, CGRectMake(0, 0, 8, 2));
    EXPECT_EQ(CGBitmapContextGetQImage(c)->pixel(3, 1), qRgba(0, 0, 0, 0)) << "the gap between cells";
    EXPECT_EQ(CGBitmapContextGetQImage(c)->pixel(4, 1), qRgb(0, 0, 255));

    CGContextSetRGBFillColor(c, 1, 1, 0, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 8, 2));
    EXPECT_EQ(CGBitmapContextGetQImage(c)->pixel(0, 1), qRgb(255, 255, 0));
}

TEST(CGPattern, FillsGreyContextsAndPaths)
{
    CGContextRef grey = CGBitmapContextCreate(nullptr, 6, 4, 8, 0, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    setPattern(grey, cellPattern());
    CGContextAddRect(grey, CGRectMake(0, 0, 6, 4));
    CGContextFillPath(grey);
    // Each colour turns to the grey that filling with it gives.
    CGContextRef solids = CGBitmapContextCreate(nullptr, 3, 1, 8, 0, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    for (auto [x, r, g, b] : {std::tuple{0, 0.0, 0.0, 1.0}, {1, 0.0, 1.0, 0.0}, {2, 1.0, 0.0, 0.0}}) {
        CGContextSetRGBFillColor(solids, r, g, b, 1);
        CGContextFillRect(solids, CGRectMake(x, 0, 1, 1));
    }
    const QImage& pixels = *CGBitmapContextGetQImage(grey);
    const QImage& solid = *CGBitmapContextGetQImage(solids);
    // Row 3 is the bottom one, where the cell's corner lies. Pixel (4, 2) is one row up, in the
    // green row, and (5, 1) is two up, where the next tile's red row begins.
    EXPECT_EQ(pixels.pixel(0, 3), solid.pixel(0, 0)) << "blue";
    EXPECT_EQ(pixels.pixel(4, 2), solid.pixel(1, 0)) << "green";
    EXPECT_EQ(pixels.pixel(5, 1), solid.pixel(2, 0)) << "red";
}

TEST(CGPattern, RefusesWhatCannotBeDrawnAndReleasesItsInfo)
{
    const CGPatternCallbacks none{0, nullptr, nullptr};
    const CGPatternCallbacks draw{0, &drawCell, nullptr};
    const CGRect cell = CGRectMake(0, 0, 3, 2);
    // Each call below changes one thing that has to give null: no draw function, no callbacks, a
    // step of zero, then a cell without colours of its own. The pattern space over a base colour
    // space goes with that last case.
    EXPECT_FALSE(
        CGPatternCreate(nullptr, cell, CGAffineTransformIdentity, 3, 2, kCGPatternTilingNoDistortion, true, &none));
    EXPECT_FALSE(
        CGPatternCreate(nullptr, cell, CGAffineTransformIdentity, 3, 2, kCGPatternTilingNoDistortion, true, nullptr));
    EXPECT_FALSE(
        CGPatternCreate(nullptr, cell, CGAffineTransformIdentity, 0, 2, kCGPatternTilingNoDistortion, true, &draw));
    EXPECT_FALSE(
        CGPatternCreate(nullptr, cell, CGAffineTransformIdentity, 3, 2, kCGPatternTilingNoDistortion, false, &draw));
    EXPECT_FALSE(CGColorSpaceCreatePattern(CGColorSpaceCreateDeviceRGB()));

    int released = 0;
    const CGPatternCallbacks withRelease{0, &drawCell, [](void* info) { ++*static_cast<int*>(info); }};
    CGPatternRef pattern = CGPatternCreate(&released, cell, CGAffineTransformIdentity, 3, 2,
                                           kCGPatternTilingNoDistortion, true, &withRelease);
    ASSERT_TRUE(pattern);
    // This was the sole reference, so the release function runs at once, gets the info pointer and
    // adds one to the counter.
    CGPatternRelease(pattern);
    EXPECT_EQ(released, 1);
}
