/*
 * Runs the edge, gradient-map and block-averaging kernels on small bitmaps and compares the pixels
 * with values worked out by hand. The helpers share one path: a vector of QRgb, row by row, goes
 * into a new context through pixelContext, the kernel paints that context in place, and
 * contextPixels reads it back in the same order. Pixels are premultiplied, so a colour painted
 * under a lower alpha is expected scaled down with it. Where a mix or gradient falls between two
 * byte values the lower one is expected, as 127 for 127.5.
 */
#include "effects/kernels/edgeDetectCtx.h"
#include "effects/kernels/pixellateCtx.h"
#include "effects/kernels/rainbowCtx.h"

#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using testsupport::contextPixels;
using testsupport::pixelContext;

namespace {

constexpr QRgb black = 0xFF000000, white = 0xFFFFFFFF;

// Edge colour white, other colour (0.5, 0.25, 0): painted as (127, 63, 0).
void edges(CGContext* c, bool paintOthers, double t, double m)
{
    // The components are fractions of 255 and are cut, not rounded: 0.5 gives 127.5 and so 127,
    // 0.25 gives 63.75 and so 63.
    EDGEDETECTCTX_EDGEDETECTFX(c, paintOthers, t, m, 1, 1, 1, 0.5, 0.25, 0);
}

std::vector<QRgb> edgePainted(int width, int height, const std::vector<QRgb>& in, bool paintOthers, double t, double m)
{
    CGContextRef c = pixelContext(width, height, in);
    edges(c, paintOthers, t, m);
    return contextPixels(c);
}

// qRgb sets the alpha to 255, so the result can be compared directly with the opaque colours in
// the case tables.
QRgb rgbOf(const pixRec& p) { return qRgb(p.r, p.g, p.b); }

PixRecArray stops(std::initializer_list<QRgb> colours)
{
    // The braces zero the whole array, so entries past the given colours are black. Nothing checks
    // the count: the list may not be longer than the array.
    PixRecArray palette{};
    std::size_t i = 0;
    for (QRgb colour : colours) {
        // The comma joins the red and green assignments into one statement. The index moves on
        // only with the blue one, so all three bytes land in the same entry.
        palette[i].r = static_cast<unsigned char>(qRed(colour)),
        palette[i].g = static_cast<unsigned char>(qGreen(colour));
        palette[i++].b = static_cast<unsigned char>(qBlue(colour));
    }
    return palette;
}

// The gradient cases below keep references to these palettes, not copies, so the palettes must
// live as long as the tables do. Namespace scope ensures that.
const PixRecArray blackWhite = stops({black, white});
const PixRecArray funky =
    stops({qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(0, 255, 255), qRgb(0, 0, 255), qRgb(255, 0, 255)});

// Opaque greys of the given levels, one pixel each.
std::vector<QRgb> greys(std::initializer_list<int> levels)
{
    std::vector<QRgb> pixels;
    for (int level : levels)
        pixels.push_back(qRgb(level, level, level));
    return pixels;
}

std::vector<QRgb> mapped(const std::function<void(CGContext*)>& kernel, const std::vector<QRgb>& in)
{
    // The input becomes a picture one pixel high, so each output pixel answers to the input at the
    // same index.
    CGContextRef c = pixelContext(int(in.size()), 1, in);
    kernel(c);
    return contextPixels(c);
}

std::vector<QRgb> pixellated(int width, int height, const std::vector<QRgb>& in, float w, float h, float k)
{
    CGContextRef c = pixelContext(width, height, in);
    PIXELLATECTX_PIXELLATEFX(c, w, h, k);
    return contextPixels(c);
}

} // namespace

// Equal neighbours differ by 0, and 0 is not above a threshold of 0, so nothing counts as an edge.
// The second check shows that every pixel then takes the other colour when paintOthers is set.
TEST(EdgeDetect, SingleColourHasNoEdges)
{
    const std::vector<QRgb> flat(12, qRgb(40, 80, 120));
    EXPECT_EQ(edgePainted(4, 3, flat, false, 0, 0), flat);
    EXPECT_EQ(edgePainted(4, 3, flat, true, 0, 0), std::vector<QRgb>(12, qRgb(127, 63, 0)));
}

TEST(EdgeDetect, PaintsWhereTheRightOrLowerNeighbourDiffers)
{
    // One odd pixel in the middle of a 3 × 3 picture; t = 0 paints any difference.
    const QRgb g = qRgb(50, 50, 50), odd = qRgb(51, 50, 50);
    const std::vector<QRgb> in = {g, g, g, g, odd, g, g, g, g};
    // A pixel looks only right and down. The one above the odd pixel sees it below, the one to its
    // left sees it on the right, and the odd pixel sees two plain neighbours. Those to its right
    // and below it look away from it and stay grey.
    const std::vector<QRgb> out = {g, white, g, white, white, g, g, g, g};
    EXPECT_EQ(edgePainted(3, 3, in, false, 0, 0), out);
    // Every pixel differs from its neighbours: all but the bottom-right one are edges.
    const std::vector<QRgb> ramp = {qRgb(0, 0, 0), qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0)};
    // The last pixel has neither a right nor a lower neighbour, so it has nothing to differ from
    // and keeps its colour.
    EXPECT_EQ(edgePainted(2, 2, ramp, false, 0, 0), (std::vector<QRgb>{white, white, white, qRgb(30, 0, 0)}));
}

TEST(EdgeDetect, ThresholdIsStrictAndSumsBothNeighbours)
{
    // t = 20: T = 51. Right neighbour 51 apart is no edge; 26 right and 26 below is.
    const QRgb base = qRgb(100, 100, 100);
    EXPECT_EQ(edgePainted(2, 1, {base, qRgb(151, 100, 100)}, false, 20, 0)[0], base);
    EXPECT_EQ(edgePainted(2, 1, {base, qRgb(152, 100, 100)}, false, 20, 0)[0], white);
    // The two differences lie in different channels, 26 in green to the right and 26 in blue
    // below. Neither passes 51 alone, but their sum of 52 does, so channels and neighbours add up
    // to one number.
    EXPECT_EQ(edgePainted(2, 2, {base, qRgb(100, 126, 100), qRgb(100, 100, 74), base}, false, 20, 0)[0], white);
}

TEST(EdgeDetect, MixKeepsAShareOfTheUntouchedPixel)
{
    const std::vector<QRgb> in = {qRgb(100, 0, 200), black};
    EXPECT_EQ(edgePainted(2, 1, in, false, 0, 100)[0], qRgb(100, 0, 200));
    // Half of (100, 0, 200) plus half of white is (177.5, 127.5, 227.5), cut to whole bytes. A mix
    // of 100 leaves the pixel as it was and a mix of 0 paints it fully.
    EXPECT_EQ(edgePainted(2, 1, in, false, 0, 50)[0], qRgb(177, 127, 227));
    EXPECT_EQ(edgePainted(2, 1, in, false, 0, 0)[0], white);
}

TEST(EdgeDetect, PaintsUnderThePixelsAlpha)
{
    // Half-transparent pixels painted white stay half transparent: premultiplied 128.
    const std::vector<QRgb> out = edgePainted(2, 1, {qRgba(0, 0, 0, 128), qRgba(60, 60, 60, 60)}, true, 0, 0);
    EXPECT_EQ(out[0], qRgba(128, 128, 128, 128));
    EXPECT_EQ(out[1], qRgba(30, 15, 0, 60)) << "the other colour (127, 63, 0) at alpha 60";
}

TEST(Rainbow, GradientAtAnIndex)
{
    // An index stands for index/256 of the way along the stops, so 255 gives 254.004 and is cut to
    // 254. D is half the dissolve: with D = 0.25 the ramp runs from 64 to 192, and 65 gives 1/128
    // of 255, or 1.99, cut to 1. Six stops make five segments: 231 * 5 / 256 is 4.51, so 0.51 of
    // the way from blue to magenta, which is red 130.
    struct Case {
        const char* what;
        SInt16 index;
        const PixRecArray& palette;
        SInt16 n;
        double dissolve;
        QRgb colour;
    } cases[] = {
        {"256 steps: the last index is short of white", 255, blackWhite, 2, 0, qRgb(254, 254, 254)},
        {"first index", 0, blackWhite, 2, 0, black},
        {"middle", 128, blackWhite, 2, 0, qRgb(127, 127, 127)},
        {"one stop: grey of the index", 77, funky, 1, 0, qRgb(77, 77, 77)},
        {"D = 0.25: 64 is held black", 64, blackWhite, 2, 0.5, black},
        {"D = 0.25: just past the held share", 65, blackWhite, 2, 0.5, qRgb(1, 1, 1)},
        {"D = 0.25: the middle", 128, blackWhite, 2, 0.5, qRgb(127, 127, 127)},
        {"D = 0.25: just short of white", 191, blackWhite, 2, 0.5, qRgb(253, 253, 253)},
        {"D = 0.25: 192 is held white", 192, blackWhite, 2, 0.5, white},
        {"dissolve 1: the nearer stop, below the middle", 25, funky, 6, 1, qRgb(255, 0, 0)},
        {"dissolve 1: past the middle", 26, funky, 6, 1, qRgb(255, 255, 0)},
        {"dissolve 1: next segment", 77, funky, 6, 1, qRgb(0, 255, 0)},
        {"six stops, linear: last segment", 231, funky, 6, 0, qRgb(130, 0, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rgbOf(RAINBOWCTX_INDEX2COLORDISSOLVE(c.index, c.palette, c.n, c.dissolve)), c.colour) << c.what;
}

TEST(Rainbow, MapsEachPixelsGreyThroughTheTable)
{
    // The grey is the plain average: (0, 130, 254) gives 128, which photo paper at 50 maps to 127.
    // A weighted grey would land elsewhere. The first slider of the other kernels works the
    // opposite way to photo paper's: 0 means solid stops and 100 a linear gradient.
    struct Case {
        const char* what;
        std::function<void(CGContext*)> kernel;
        std::vector<QRgb> in, out;
    } cases[] = {
        {"photo paper at 50",
         [](CGContext* c) { RAINBOWCTX_PHOTOPAPERFX(c, 50); },
         {qRgb(64, 64, 64), qRgb(0, 130, 254), qRgb(192, 192, 192), qRgb(255, 255, 255)},
         greys({0, 127, 255, 255})},
        // s2 = 100: offset 31, so 224 and above take entry 255, and 200 entry 231.
        {"quick silver, linear, raised", [](CGContext* c) { RAINBOWCTX_QUICKSILVERFX(c, 100, 100); },
         greys({224, 240, 200}), greys({250, 250, 130})},
        {"quick gold, solid stops",
         [](CGContext* c) { RAINBOWCTX_QUICKGOLDFX(c, 0, 0); },
         greys({60, 100, 25}),
         {qRgb(245, 164, 10), black, black}},
        {"funky, solid stops",
         [](CGContext* c) { RAINBOWCTX_FUNKYFX(c, 0, 0); },
         greys({26, 77}),
         {qRgb(255, 255, 0), qRgb(0, 255, 0)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapped(c.kernel, c.in), c.out) << c.what;
}

TEST(Rainbow, TableColoursGoUnderThePixelsAlpha)
{
    // Photo paper at 100: only black and white; the premultiplied grey decides.
    const std::vector<QRgb> out = mapped([](CGContext* c) { RAINBOWCTX_PHOTOPAPERFX(c, 100); },
                                         {qRgba(128, 128, 128, 128), qRgba(60, 60, 60, 128), qRgba(0, 0, 0, 0)});
    EXPECT_EQ(out, (std::vector<QRgb>{qRgba(128, 128, 128, 128), qRgba(0, 0, 0, 128), qRgba(0, 0, 0, 0)}));
}

TEST(Pixellate, BlocksAreATenthOfTheSideAtMost)
{
    // 100 × 50 at 50 %: blocks of 5 × 2. Red grows with x, green with y.
    std::vector<QRgb> in;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            in.push_back(qRgba(x * 2, y * 5, 7, 200));
    // A tenth of each side, halved, is 5 and 2.5, and the block height is cut to 2. Five reds two
    // apart average to the middle column's value. Two greens five apart average to 2.5 above the
    // upper one, cut to 2. The source alpha of 200 becomes opaque at a mix of 0.
    const std::vector<QRgb> out = pixellated(100, 50, in, 50, 50, 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(out[std::size_t(y * 100 + x)], qRgb(2 * (x / 5 * 5 + 2), 5 * (y / 2 * 2) + 2, 7))
                << x << ", " << y;
}

TEST(Pixellate, EdgeBlocksAreCutAndTinyBitmapsKeepTheirColours)
{
    // 23 × 1 at 100 %: blocks of 2 × 1, the last one a single pixel.
    std::vector<QRgb> row;
    for (int x = 0; x < 23; ++x)
        row.push_back(qRgb(x * 10, 0, 0));
    // A tenth of 23 is 2.3, cut to 2, while a tenth of the height 1 is raised to 1. Columns 20 and
    // 21 average 200 and 210 to 205, and column 22 is averaged alone.
    const std::vector<QRgb> out = pixellated(23, 1, row, 100, 100, 0);
    EXPECT_EQ(out[0], qRgb(5, 0, 0));
    EXPECT_EQ(out[21], qRgb(205, 0, 0));
    EXPECT_EQ(out[22], qRgb(220, 0, 0));
    // 7 × 7: blocks of 1 × 1; the colours stay, the pixels become opaque.
    const std::vector<QRgb> seven(49, qRgba(60, 30, 0, 60));
    EXPECT_EQ(pixellated(7, 7, seven, 100, 100, 0), std::vector<QRgb>(49, qRgb(60, 30, 0)));
    // Both sliders at 0 on a larger picture: 1 × 1 blocks too.
    EXPECT_EQ(pixellated(40, 30, std::vector<QRgb>(1200, qRgba(9, 8, 7, 10)), 0, 0, 0),
              std::vector<QRgb>(1200, qRgb(9, 8, 7)));
}

TEST(Pixellate, MixKeepsThePixelsShareAndAlpha)
{
    // 20 × 10 at 100 %: blocks of 2 × 1; each pair averages to 150 red.
    std::vector<QRgb> in(200, qRgb(0, 0, 0));
    in[0] = qRgb(100, 0, 0), in[1] = qRgb(200, 0, 0);
    in[2] = qRgba(0, 0, 0, 0), in[3] = white;
    const std::vector<QRgb> out = pixellated(20, 10, in, 100, 100, 50);
    // The average of 150 is mixed half and half with each pixel's own red: (100 + 150) / 2 is 125
    // and (200 + 150) / 2 is 175.
    EXPECT_EQ(out[0], qRgb(125, 0, 0));
    EXPECT_EQ(out[1], qRgb(175, 0, 0));
    EXPECT_EQ(out[2], qRgba(0, 0, 0, 0)) << "the average stays within a transparent pixel's alpha";
    // Black and white average to about 127, and half of that plus half of white gives 191.
    EXPECT_EQ(out[3], qRgb(191, 191, 191));
}

TEST(StylizeKernels, LeaveNilAndGreyContextsAlone)
{
    CGContextRef grey = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, 5, 3), true);
    CGBitmapContextGetQImage(grey)->fill(100);
    // A copy by value: QImage detaches on write, so painting into the context would not change it
    // and the comparison at the end means something.
    const QImage before = *CGBitmapContextGetQImage(grey);
    // The cast is needed because both list elements must have the same type, and a bare nullptr
    // has its own.
    for (CGContext* c : {static_cast<CGContext*>(nullptr), grey.get()}) {
        edges(c, true, 0, 0);
        RAINBOWCTX_PHOTOPAPERFX(c, 50);
        RAINBOWCTX_QUICKSILVERFX(c, 50, 50);
        RAINBOWCTX_QUICKGOLDFX(c, 50, 50);
        RAINBOWCTX_FUNKYFX(c, 50, 50);
        PIXELLATECTX_PIXELLATEFX(c, 50, 50, 0);
    }
    EXPECT_EQ(*CGBitmapContextGetQImage(grey), before);
}
