/*
 * Checks tone curves held as 256-entry tables, in three groups of tests. The MatrixCurves tests
 * build tables from percentage settings and compare entries with expected levels. The MatrixApply
 * tests send bitmaps through such tables and read the pixels back, and the MatrixImage tests draw
 * a table as a graph and probe single pixels. All three groups use identityTable, which comes from
 * one of the builders under test, so a change to that builder can fail tests in each of them.
 */
#include "effects/kernels/matrixCtx.h"

#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Entry {
    int level;
    int expected;
};

void expectEntries(const TColorArray& table, std::initializer_list<Entry> entries, const char* what)
{
    // EXPECT rather than ASSERT keeps the loop going, so a wrong curve reports each bad level. The
    // level is used directly as the index and has to lie in 0 to 255.
    for (const Entry& e : entries)
        EXPECT_EQ(table[std::size_t(e.level)], e.expected) << what << " at level " << e.level;
}

void expectRange(const TColorArray& table, int first, int last, int value, const char* what)
{
    for (int i = first; i <= last; ++i)
        EXPECT_EQ(table[std::size_t(i)], value) << what << " at level " << i;
}

void expectIdentity(const TColorArray& table, int first, int last, const char* what)
{
    for (int i = first; i <= last; ++i)
        EXPECT_EQ(table[std::size_t(i)], i) << what << " at level " << i;
}

TColorArray invertTable()
{
    TColorArray t{};
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = static_cast<unsigned char>(255 - i);
    return t;
}

TColorArray constantTable(int value)
{
    TColorArray t{};
    t.fill(static_cast<unsigned char>(value));
    return t;
}

// Built before main runs. LinearIsFlatRampFlat checks that it maps each level to itself, and the
// tests that use it as a pass-through depend on that.
const TColorArray identityTable = MATRIXCTX_CREATELINARMATRIX(0, 0, 100, 100);

CGContextRef bitmapOf(const std::vector<QRgb>& premultipliedPixels)
{
    CGContextRef c =
        CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, double(premultipliedPixels.size()), 1), true);
    // The values are stored as given, so a translucent pixel needs channels already multiplied by
    // its alpha.
    for (std::size_t x = 0; x < premultipliedPixels.size(); ++x)
        CGBitmapContextGetQImage(c)->setPixel(int(x), 0, premultipliedPixels[x]);
    return c;
}

QRgb pixelAt(CGContext* c, int x) { return CGBitmapContextGetQImage(c)->pixel(x, 0); }

} // namespace

TEST(MatrixCurves, CappedStretchesBetweenBlackAndWhitePoints)
{
    // lo 0, hi 255: step 1, so the stretch is the identity.
    expectIdentity(MATRIXCTX_CREATECAPPEDMATRIX(100, 0, 15, 100), 0, 255, "capped(100, 0, 15, 100)");

    // lo 50, hi 127: step 255 / 77 from entry 51 on.
    const TColorArray stretched = MATRIXCTX_CREATECAPPEDMATRIX(100, 50, 0, 50);
    expectRange(stretched, 0, 50, 0, "capped(100, 50, 0, 50)");
    expectRange(stretched, 127, 255, 255, "capped(100, 50, 0, 50)");
    // Fractions are dropped, not rounded: 52 gives 2 × 255 / 77 = 6.62, stored as 6, and 126 gives
    // 76 × 255 / 77 = 251.69, stored as 251.
    expectEntries(stretched, {{51, 3}, {52, 6}, {126, 251}}, "capped(100, 50, 0, 50)");

    // A white point at or below the black point becomes a hard threshold just above it.
    const TColorArray threshold = MATRIXCTX_CREATECAPPEDMATRIX(100, 100, 0, 0);
    expectRange(threshold, 0, 100, 0, "capped(100, 100, 0, 0)");
    expectRange(threshold, 101, 255, 255, "capped(100, 100, 0, 0)");
}

TEST(MatrixCurves, SineRampsBrightenAndDarkenBetweenTheirPoints)
{
    const TColorArray upper = MATRIXCTX_CREATEUPPERSINMATRIX(50, 0, 0, 100);
    // The entries are 255 × sin(π × i / 510) without the fraction: level 128 gives 180.9, stored
    // as 180.
    expectEntries(upper, {{0, 0}, {64, 97}, {100, 147}, {128, 180}, {200, 240}, {255, 255}}, "upper(50, 0, 0, 100)");

    const TColorArray lower = MATRIXCTX_CREATELOWERSINMATRIX(50, 0, 0, 100);
    expectEntries(lower, {{0, 0}, {64, 19}, {100, 46}, {128, 75}, {200, 170}, {255, 255}}, "lower(50, 0, 0, 100)");
    for (int i = 1; i < 255; ++i) {
        const double ideal = 255 * (1 - std::cos(std::numbers::pi * i / 510));
        // The tolerance covers the dropped fraction: level 64 has the ideal value 19.56 and the
        // entry 19.
        EXPECT_NEAR(lower[std::size_t(i)], ideal, 1.0) << "lower at level " << i;
        EXPECT_LE(lower[std::size_t(i)], i) << "the lower ramp darkens";
        EXPECT_GE(upper[std::size_t(i)], i) << "the upper ramp brightens";
    }

    // Levels 20 % to 60 % (51 to 153): identity outside; the lower ramp stops before its end point.
    const TColorArray partUpper = MATRIXCTX_CREATEUPPERSINMATRIX(50, 0, 20, 60);
    // A part of the range uses the same sine as the whole and does not squeeze it between the
    // points, so level 100 still gives 147. The curve therefore jumps at its end: 153 maps to 206,
    // but 154 to 154.
    expectIdentity(partUpper, 0, 51, "upper(50, 0, 20, 60)");
    expectIdentity(partUpper, 154, 255, "upper(50, 0, 20, 60)");
    expectEntries(partUpper, {{100, 147}, {153, 206}}, "upper(50, 0, 20, 60)");
    const TColorArray partLower = MATRIXCTX_CREATELOWERSINMATRIX(50, 0, 20, 60);
    expectIdentity(partLower, 0, 51, "lower(50, 0, 20, 60)");
    expectIdentity(partLower, 153, 255, "lower(50, 0, 20, 60)");
    expectEntries(partLower, {{100, 46}}, "lower(50, 0, 20, 60)");
}

// The expected knees fit 63.75 + 1.275 × p for a percentage p, without the fraction: 0 gives 63,
// 50 gives 127 and 100 gives 191. With the knee in the middle, the wide curve runs above the
// diagonal before it and below it afterwards (64 to 90, 192 to 165), and the tall curve does the
// opposite (64 to 37, 192 to 218).
TEST(MatrixCurves, SCurvesMeetAtTheirKnee)
{
    // Knee (50, 50): xm = ym = 127.
    expectEntries(MATRIXCTX_CREATEWIDESMATRIX(50, 50),
                  {{0, 0}, {64, 90}, {127, 127}, {128, 128}, {192, 165}, {255, 254}}, "wide(50, 50)");
    expectEntries(MATRIXCTX_CREATETALLSMATRIX(50, 50), {{0, 0}, {64, 37}, {128, 128}, {192, 218}, {255, 255}},
                  "tall(50, 50)");
    // Knee (100, 0): xm 191, ym 63.
    expectEntries(MATRIXCTX_CREATEWIDESMATRIX(100, 0), {{100, 46}, {191, 63}, {192, 64}, {255, 251}}, "wide(100, 0)");
    expectEntries(MATRIXCTX_CREATETALLSMATRIX(100, 0), {{100, 20}, {192, 64}, {255, 255}}, "tall(100, 0)");
}

TEST(MatrixCurves, LinearIsFlatRampFlat)
{
    expectIdentity(identityTable, 0, 255, "linear(0, 0, 100, 100)");
    // x0 63.5, y0 64, x1 191.5, y1 191.5: slope 255/256.
    const TColorArray t = MATRIXCTX_CREATELINARMATRIX(50, 50, 50, 50);
    expectRange(t, 0, 62, 64, "linear(50, 50, 50, 50)");
    // On the ramp an entry is 64 + (i − 63.5) × 255 / 256 without the fraction: 65 gives 65.49,
    // stored as 65.
    expectEntries(t, {{63, 64}, {64, 64}, {65, 65}, {127, 127}, {191, 191}}, "linear(50, 50, 50, 50)");
    expectRange(t, 192, 255, 191, "linear(50, 50, 50, 50)");
}

// The tables made in the loop are dropped, because only getting through the calls counts there.
// The last check puts the knee at 63.75 − 1.275 × 49.8 = 0.255, which is cut to x 0.
TEST(MatrixCurves, PercentagesOutsideTheRangeStayInsideTheTable)
{
    // Unsupported values give some curve, but never write outside the 256 entries.
    for (float p : {-500.0f, -1.0f, 101.0f, 250.0f, 1e12f, std::nanf("")}) {
        (void)MATRIXCTX_CREATECAPPEDMATRIX(p, p, p, p);
        (void)MATRIXCTX_CREATEUPPERSINMATRIX(50, 0, p, -p);
        (void)MATRIXCTX_CREATELOWERSINMATRIX(50, 0, -p, p);
        (void)MATRIXCTX_CREATEWIDESMATRIX(p, -p);
        (void)MATRIXCTX_CREATETALLSMATRIX(-p, p);
        (void)MATRIXCTX_CREATELINARMATRIX(p, 0, -p, p);
    }
    // Knee at x 0: the first segment divides by zero and is left at 0.
    EXPECT_EQ(MATRIXCTX_CREATEWIDESMATRIX(-49.8f, 50)[0], 0);
}

TEST(MatrixApply, EachChannelThroughItsTable)
{
    CGContextRef c = bitmapOf({qRgb(10, 20, 30), qRgb(255, 128, 0), qRgba(10, 50, 90, 100), qRgba(0, 0, 0, 0)});
    // The tables act on the premultiplied bytes as they are stored. In the third pixel red 10
    // becomes 245 and blue becomes 200, and both are then held at the alpha of 100.
    MATRIXCTX_MATRIXFX(c, invertTable(), identityTable, constantTable(200));
    EXPECT_EQ(pixelAt(c, 0), qRgb(245, 20, 200));
    EXPECT_EQ(pixelAt(c, 1), qRgb(0, 128, 200));
    // Alpha kept; premultiplied bytes never rise above it.
    EXPECT_EQ(pixelAt(c, 2), qRgba(100, 50, 100, 100));
    EXPECT_EQ(pixelAt(c, 3), qRgba(0, 0, 0, 0));
}

TEST(MatrixApply, GreyThroughTheTableIgnoresBlue)
{
    CGContextRef c = bitmapOf({qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(30, 60, 90), qRgba(90, 30, 0, 120)});
    // The expected greys are (2 × red + green) / 3: the colour 30, 60, 90 gives 120 / 3 = 40, and
    // pure blue gives 0.
    MATRIXCTX_MATRIXBRTFX(c, identityTable);
    EXPECT_EQ(pixelAt(c, 0), qRgb(0, 0, 0));
    EXPECT_EQ(pixelAt(c, 1), qRgb(170, 170, 170));
    EXPECT_EQ(pixelAt(c, 2), qRgb(40, 40, 40));
    EXPECT_EQ(pixelAt(c, 3), qRgba(70, 70, 70, 120));

    CGContextRef inverted = bitmapOf({qRgb(30, 60, 90), qRgba(0, 0, 0, 60)});
    MATRIXCTX_MATRIXBRTFX(inverted, invertTable());
    EXPECT_EQ(pixelAt(inverted, 0), qRgb(215, 215, 215));
    EXPECT_EQ(pixelAt(inverted, 1), qRgba(60, 60, 60, 60));
}

TEST(MatrixApply, LeavesNilAndGreyBitmapsAlone)
{
    MATRIXCTX_MATRIXFX(nullptr, invertTable(), invertTable(), invertTable());
    MATRIXCTX_MATRIXBRTFX(nullptr, invertTable());
    CGContextRef grey = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, 5, 3), true);
    CGBitmapContextGetQImage(grey)->fill(77);
    // QImage copies share their pixels until one of them is written through Qt, which then
    // detaches it, so this copy keeps the grey of 77 for the comparison.
    const QImage before = *CGBitmapContextGetQImage(grey);
    MATRIXCTX_MATRIXFX(grey, invertTable(), invertTable(), invertTable());
    MATRIXCTX_MATRIXBRTFX(grey, invertTable());
    EXPECT_EQ(*CGBitmapContextGetQImage(grey), before);
}

TEST(MatrixApply, LargeBitmapGivesTheSameAsRowByRow)
{
    // Large enough to be split across cores; each row converted alone must agree.
    const QImage source = testsupport::gradientImage(1031, 517);
    CGContextRef whole = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 1031, 517), true);
    *CGBitmapContextGetQImage(whole) = source;
    const TColorArray curve = MATRIXCTX_CREATETALLSMATRIX(30, 70);
    MATRIXCTX_MATRIXFX(whole, curve, invertTable(), identityTable);
    // The first, the middle and the last of the 517 rows.
    for (int y : {0, 258, 516}) {
        CGContextRef row = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 1031, 1), true);
        *CGBitmapContextGetQImage(row) = source.copy(0, y, 1031, 1);
        MATRIXCTX_MATRIXFX(row, curve, invertTable(), identityTable);
        EXPECT_EQ(CGBitmapContextGetQImage(whole)->copy(0, y, 1031, 1), *CGBitmapContextGetQImage(row)) << "row " << y;
    }
}

TEST(MatrixImage, CurveInRedOverTheWhiteDiagonalAndFrame)
{
    EXPECT_EQ(MATRIXCTX_CREATEMATRIXIMAGE(identityTable, 0, 10), nullptr);
    EXPECT_EQ(MATRIXCTX_CREATEMATRIXIMAGE(identityTable, 10, -1), nullptr);

    // A flat curve at level 128 of 64 × 64: a horizontal red line near y 32.
    const CGImageRef image = MATRIXCTX_CREATEMATRIXIMAGE(constantTable(128), 64, 64);
    ASSERT_NE(image, nullptr);
    const QImage pixels = image->qimage();
    ASSERT_EQ(pixels.size(), QSize(64, 64));
    // QImage counts rows from the top, so height 0 is row 63.
    auto at = [&](int x, int yUp) { return pixels.pixel(x, 63 - yUp); };
    EXPECT_EQ(at(16, 32), qRgb(255, 0, 0)) << "the curve";
    EXPECT_EQ(at(32, 32), qRgb(255, 0, 0)) << "the curve drawn over the diagonal";
    EXPECT_EQ(at(16, 16), qRgb(255, 255, 255)) << "the diagonal";
    EXPECT_EQ(at(0, 48), qRgb(255, 255, 255)) << "the frame";
    EXPECT_EQ(at(63, 10), qRgb(255, 255, 255)) << "the frame";
    EXPECT_EQ(qAlpha(at(48, 16)), 0) << "the field stays transparent";
    EXPECT_EQ(qAlpha(at(16, 48)), 0) << "the field stays transparent";
}

TEST(MatrixImage, CurveInContextFollowsTheTableUpward)
{
    // 256 × 100 with the identity: level i at x i, height i / 255 × 100.
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 256, 100), true);
    MATRIXCTX_CREATEMATRIXCURVEINCONTEXT(c, identityTable, 0, 0, 1, 1);
    const QImage& pixels = *CGBitmapContextGetQImage(c);
    auto at = [&](int x, int yUp) { return pixels.pixel(x, 99 - yUp); };
    // 51 / 255 × 100 is exactly 20, the border between the pixels at heights 19 and 20. A smoothed
    // line can spread over both, so their blue is added up before the comparison.
    EXPECT_GT(qBlue(at(51, 19)) + qBlue(at(51, 20)), 200) << "level 51 at height 20";
    EXPECT_GT(qBlue(at(204, 79)) + qBlue(at(204, 80)), 200) << "level 204 at height 80";
    EXPECT_EQ(qAlpha(at(51, 80)), 0);
    EXPECT_EQ(qAlpha(at(204, 20)), 0);
    MATRIXCTX_CREATEMATRIXCURVEINCONTEXT(nullptr, identityTable, 0, 0, 1, 1);
}
