/*
 * Checks drawing into worlds and bitmap contexts: placement, turning, clipping, justification,
 * alpha, blend modes and shadows. The tests start from a background of known colour, draw through
 * the glue calls and read raw pixels back with at or paintedSpan. Rect values run top, left,
 * bottom, right, and rows count from the top, so a missing or doubled vertical flip lands the
 * colours in the wrong quadrant. The blend test computes its expected colours with the formula
 * helpers below, on values already rounded to 8 bits.
 */
#include "toolkit/CGglue.h"
#include "toolkit/commonprocs_gworlds.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Rgb = std::array<double, 3>;

// Resets the fakes before each test, so alerts or other state from an earlier one cannot leak in.
class CGglueDraw : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

// Each quadrant of the image its own colour: red, green above; blue, white below.
CGImageRef quadrants(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The halves come from integer division, so an even side is needed for equal
            // quadrants.
            const bool left = x < side / 2, top = y < side / 2;
            image.setPixel(x, y, top ? (left ? 0xFFFF0000 : 0xFF00FF00) : (left ? 0xFF0000FF : 0xFFFFFFFF));
        }
    return CGImageCreateWithQImage(image);
}

// The default grey differs from the quadrant colours and from transparent, so drawn, cleared and
// untouched pixels can be told apart.
GWorldPtr world(int width, int height, const RGBColor& colour = {0x8000, 0x8000, 0x8000})
{
    GWorldPtr w = COMMONPROCS_ALLOCATEGWORLD(static_cast<SInt16>(width), static_cast<SInt16>(height));
    COMMONPROCS_CLEARGW(w.get(), colour);
    return w;
}

// Reads the stored 32-bit pixel without conversion, alpha included. The caller must keep x and y
// inside the world.
QRgb at(const GWorldPtr& w, int x, int y) { return reinterpret_cast<const QRgb*>(w->pixels.constScanLine(y))[x]; }

// The columns of row y whose pixel differs from the background's.
std::pair<int, int> paintedSpan(const GWorldPtr& w, int y, QRgb background)
{
    // Stays {-1, -1} when the row holds only background. Just the outer ends are recorded, so a
    // gap between them goes unnoticed.
    int first = -1, last = -1;
    for (int x = 0; x < w->pixels.width(); ++x)
        if (at(w, x, y) != background) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

// Multiplying by 257 repeats the 8-bit value in both bytes: 0.2 becomes 51 and then 0x3333. Taking
// the high byte gives 51 back.
UInt16 wide(double value) { return static_cast<UInt16>(std::lround(value * 255) * 257); }

RGBColor rgbColor(const Rgb& c) { return {wide(c[0]), wide(c[1]), wide(c[2])}; }

// Rounds the channels just as bytes does, so the image drawn and the expected formula start from
// the same values.
CGImageRef solid(const Rgb& c)
{
    QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(std::lround(c[0] * 255), std::lround(c[1] * 255), std::lround(c[2] * 255)));
    return CGImageCreateWithQImage(image);
}

// The colour as the 8-bit pixels hold it.
Rgb bytes(const Rgb& c)
{
    // For example 0.94 becomes 240 / 255, about 0.9412.
    return {std::lround(c[0] * 255) / 255.0, std::lround(c[1] * 255) / 255.0, std::lround(c[2] * 255) / 255.0};
}

// In the formulas from here on b is the backdrop and s the source, both from 0 to 1.
double screen(double b, double s) { return b + s - b * s; }
// The source picks the branch: up to 0.5 it multiplies by 2s, above that it screens with 2s − 1.
// For b 0.2 and s 0.8 this is screen(0.2, 0.6) = 0.68.
double hardLight(double b, double s) { return s <= 0.5 ? b * 2 * s : screen(b, 2 * s - 1); }
double softLight(double b, double s)
{
    // Both branches give 0.5 at b = 0.25, so the curve has no jump there.
    const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
    return s <= 0.5 ? b - (1 - 2 * s) * b * (1 - b) : b + (2 * s - 1) * (d - b);
}
// The order of the tests matters: a black backdrop stays black even under a full source, and s = 1
// is caught before the division by 1 − s.
double dodge(double b, double s) { return b == 0 ? 0 : s >= 1 ? 1 : std::min(1.0, b / (1 - s)); }
// The mirror case: a white backdrop stays white even when s is 0, and s = 0 never reaches the
// division.
double burn(double b, double s) { return b == 1 ? 1 : s <= 0 ? 0 : 1 - std::min(1.0, (1 - b) / s); }

// The weights add up to 1, so adding d to the three channels in setLum raises this value by
// exactly d.
double lum(const Rgb& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }
Rgb setLum(Rgb c, double l)
{
    const double d = l - lum(c);
    for (double& v : c)
        v += d;
    // These are taken before the loop because the loop overwrites c. Pulling the channels towards
    // m brings them into range and keeps the luminosity: red 1.118 with m 0.551 lands on 1, while
    // green 0.258 moves to about 0.32.
    const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]}), m = lum(c);
    for (double& v : c) {
        if (n < 0)
            v = m + (v - m) * m / (m - n);
        if (x > 1)
            v = m + (v - m) * (1 - m) / (x - m);
    }
    return c;
}

// Blends channel by channel; the luminosity modes 14 and 15 mix the channels and cannot go through
// here.
Rgb separable(const Rgb& b, const Rgb& s, const std::function<double(double, double)>& blend)
{
    return {blend(b[0], s[0]), blend(b[1], s[1]), blend(b[2], s[2])};
}

Rgb expectedBlend(int mode, const Rgb& b, const Rgb& s)
{
    switch (mode) {
    case 0: return s;
    case 1: return separable(b, s, [](double x, double y) { return x * y; });
    case 2: return separable(b, s, screen);
    // Overlay is hard light with the roles exchanged, so here the backdrop picks the branch.
    case 3: return separable(b, s, [](double x, double y) { return hardLight(y, x); });
    case 4: return separable(b, s, [](double x, double y) { return std::min(x, y); });
    case 5: return separable(b, s, [](double x, double y) { return std::max(x, y); });
    case 6: return separable(b, s, dodge);
    case 7: return separable(b, s, burn);
    case 8: return separable(b, s, softLight);
    case 9: return separable(b, s, hardLight);
    case 10: return separable(b, s, [](double x, double y) { return std::abs(x - y); });
    case 11: return separable(b, s, [](double x, double y) { return x + y - 2 * x * y; });
    // Mode 14 keeps the source's colour at the backdrop's luminosity, and mode 15 does the
    // reverse.
    case 14: return setLum(s, lum(b));
    case 15: return setLum(b, lum(s));
    default: return {};
    }
}

} // namespace

TEST_F(CGglueDraw, UnturnedImageFillsThePortUpright)
{
    GWorldPtr w = world(20, 20);
    // Scaling 4 pixels to 20 puts the quadrant borders at 10, so samples at 2 and 17 stay clear of
    // smoothing along them.
    CGGLUE_DRAWCGIMAGEINQDRECT(w.get(), quadrants(4), {0, 0, 20, 20}, 0, false);
    EXPECT_EQ(at(w, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(at(w, 17, 2), 0xFF00FF00u);
    EXPECT_EQ(at(w, 2, 17), 0xFF0000FFu);
    EXPECT_EQ(at(w, 17, 17), 0xFFFFFFFFu);
}

TEST_F(CGglueDraw, HalfTurnDrawsUpsideDownAndClearsWhatTheImageLeavesOpen)
{
    GWorldPtr w = world(20, 20);
    QImage image = quadrants(4)->qimage().copy();
    image.setPixel(3, 3, 0); // the white quadrant's corner becomes a hole
    image.setPixel(2, 3, 0);
    image.setPixel(3, 2, 0);
    image.setPixel(2, 2, 0);
    // The half turn carries the hole from the bottom right to the top left. With the last argument
    // true it ends up transparent there and does not show the world's grey.
    CGGLUE_DRAWCGIMAGEINQDRECT(w.get(), CGImageCreateWithQImage(image), {0, 0, 20, 20}, std::numbers::pi_v<float>,
                               true);
    EXPECT_EQ(at(w, 17, 17), 0xFFFF0000u);
    EXPECT_EQ(at(w, 2, 17), 0xFF00FF00u);
    EXPECT_EQ(at(w, 17, 2), 0xFF0000FFu);
    EXPECT_EQ(qAlpha(at(w, 2, 2)), 0);
}

TEST_F(CGglueDraw, NilTargetsAndImagesDrawNothing)
{
    GWorldPtr w = world(8, 8);
    // A deep copy, so later drawing into the world cannot change the reference as well.
    const QImage before = w->pixels.copy();
    CGGLUE_DRAWCGIMAGEINQDRECT(nullptr, quadrants(4), {0, 0, 8, 8}, 0, true);
    CGGLUE_DRAWCGIMAGEINQDRECT(w.get(), nullptr, {0, 0, 8, 8}, 0, true);
    CGGLUE_GWCLEARRECT(nullptr, {0, 0, 8, 8});
    CGGLUE_DRAWCGIMAGEINBITMAPCONTEXTWITHQDRECT(nullptr, quadrants(4), {0, 0, 8, 8}, 0, true, 1);
    CGGLUE_CGDRAWGWINGWWITHROT(nullptr, w.get(), {0, 0, 8, 8}, 0);
    EXPECT_EQ(w->pixels, before);
    // Painting with alpha is stricter than the calls above: a null world ends the process.
    EXPECT_THROW(CGGLUE_GWPAINTRECTWITHALPHA(nullptr, {0, 0, 8, 8}, {0, 0, 0}, 255), testsupport::Terminated);
}

TEST_F(CGglueDraw, ClipKeepsTheImageInsideTheClipRectangle)
{
    GWorldPtr w = world(20, 20);
    const QRgb background = at(w, 0, 0);
    // The clip covers columns 4 to 9 and rows 5 to 14. Row 6 is cut at both sides, and (6, 2) lies
    // above the clip.
    CGGLUE_DRAWCGIMAGEINQDRECTWITHCLIP(w.get(), quadrants(4), {0, 0, 20, 20}, {5, 4, 15, 10}, 0, false);
    EXPECT_EQ(paintedSpan(w, 6, background), std::make_pair(4, 9));
    EXPECT_EQ(at(w, 6, 2), background);
}

TEST_F(CGglueDraw, LineAtTheTopOfThePortStaysAtTheTop)
{
    GWorldPtr w = world(20, 100);
    const QRgb background = at(w, 0, 0);
    // The line is given in port coordinates, where y 0 is the top; without the flip it would land
    // at row 99.
    CGGLUE_CGLINEINGW(w.get(), 0, 0, 10, 0, 1, 0, 0, 1, 2, false);
    EXPECT_EQ(at(w, 5, 0), 0xFFFF0000u);
    EXPECT_EQ(at(w, 5, 99), background);
}

TEST_F(CGglueDraw, JustifiedBarIsPlacedByTheJustification)
{
    struct Case {
        SInt16 justification;
        int first, last;
    };
    // A length of 10 paints 12 columns, placed left for 1, centred for 2 and right for 3.
    // Justification 0 fills the whole width.
    for (const Case& c : {Case{1, 0, 11}, Case{2, 44, 55}, Case{3, 88, 99}, Case{0, 0, 99}}) {
        GWorldPtr w = world(100, 10);
        const QRgb background = at(w, 0, 0);
        CGGLUE_CGPAINTJUSTIFIEDRECTINGWFORLEN(w.get(), {2, 0, 8, 100}, c.justification, 10, 0, 0, 1, 1);
        EXPECT_EQ(paintedSpan(w, 5, background), std::make_pair(c.first, c.last)) << c.justification;
        EXPECT_EQ(at(w, c.first, 1), background) << c.justification;
    }
}

TEST_F(CGglueDraw, PaintWithAlphaUsesTheHighBytesAndClearMakesTransparent)
{
    GWorldPtr w = world(10, 10, {0, 0, 0});
    // Only the high bytes count: green 0x00FF gives 0, where rounding the 16-bit value would give
    // 1.
    CGGLUE_GWPAINTRECTWITHALPHA(w.get(), {0, 0, 10, 10}, {0xFFFF, 0x00FF, 0x80FF}, 255);
    EXPECT_EQ(at(w, 3, 3), qRgb(0xFF, 0x00, 0x80));
    // Clears rows 0 to 4 only, so row 7 keeps its paint.
    CGGLUE_GWCLEARRECT(w.get(), {0, 0, 5, 10});
    EXPECT_EQ(at(w, 3, 3), 0u);
    EXPECT_EQ(at(w, 3, 7), qRgb(0xFF, 0x00, 0x80));
}

TEST_F(CGglueDraw, BlendModesFollowThePdfFormulas)
{
    // The second pair drives red past 1 in mode 15 and so exercises the clipping in setLum.
    const std::array<std::pair<Rgb, Rgb>, 2> pairs{{
        {{0.2, 0.6, 0.9}, {0.8, 0.3, 0.5}},
        {{0.94, 0.08, 0.4}, {0.12, 0.78, 0.5}},
    }};
    for (const auto& [backdrop, source] : pairs)
        for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15}) {
            // Every mode needs a fresh world, since the previous drawing has replaced the
            // backdrop.
            GWorldPtr w = world(4, 4, rgbColor(backdrop));
            CGGLUE_DRAWCGIMAGEINQDRECTWITHBLENDMODE(w.get(), solid(source), {0, 0, 4, 4}, 0, false,
                                                    static_cast<SInt16>(mode));
            const Rgb expected = expectedBlend(mode, bytes(backdrop), bytes(source));
            const QRgb got = at(w, 2, 2);
            const Rgb actual{qRed(got) / 255.0, qGreen(got) / 255.0, qBlue(got) / 255.0};
            // Three 8-bit steps of tolerance leave room for rounding along the way.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(actual[i], expected[i], 3 / 255.0) << "mode " << mode << " channel " << i;
        }
}

TEST_F(CGglueDraw, HeldAndBitmapContextsTakeAlphaAndRestoreTheirState)
{
    CGContextRef c = testsupport::whiteContext(10, 10);
    // Black at half alpha over white gives 127.5. The alpha and blend mode used for drawing must
    // not stay in the context, or they would affect the next drawing.
    CGGLUE_DRAWCGIMAGEINBITMAPCONTEXTWITHQDRECT(c, solid({0, 0, 0}), {0, 0, 10, 10}, 0, false, 0.5);
    const QRgb got = CGBitmapContextGetQImage(c)->pixel(5, 5);
    EXPECT_NEAR(qRed(got), 128, 2);
    EXPECT_EQ(c->gstate().alpha, 1);
    EXPECT_EQ(c->gstate().blendMode, kCGBlendModeNormal);
}

TEST_F(CGglueDraw, WorldDrawnIntoWorldTurnedAQuarter)
{
    GWorldPtr source = world(10, 10);
    CGGLUE_DRAWCGIMAGEINQDRECT(source.get(), quadrants(10), {0, 0, 10, 10}, 0, false);
    GWorldPtr target = world(10, 10);
    CGGLUE_CGDRAWGWINGWWITHROT(source.get(), target.get(), {0, 0, 10, 10}, std::numbers::pi / 2);
    // A counter-clockwise quarter turn brings the top-right (green) quadrant to the top left.
    EXPECT_EQ(at(target, 2, 2), 0xFF00FF00u);
    // Red, at the top left of the source, has moved on to the bottom left.
    EXPECT_EQ(at(target, 2, 7), 0xFFFF0000u);
}

TEST_F(CGglueDraw, RotatedRectangleOutlineAndFill)
{
    CGContextRef c = testsupport::whiteContext(40, 40);
    // Turning about the centre (20, 20) changes the span from x 10–30, y 15–25 to x 15–25, y
    // 10–30.
    CGGLUE_PAINTROTATEDRECTINCGRECT(c, CGRectMake(10, 15, 20, 10), 0, 0, 0, 1, std::numbers::pi_v<float> / 2);
    const QImage& image = *CGBitmapContextGetQImage(c);
    EXPECT_EQ(qRed(image.pixel(20, 12)), 0);   // inside the turned, standing rectangle
    EXPECT_EQ(qRed(image.pixel(12, 20)), 255); // inside the unturned one only
    EXPECT_THROW(CGGLUE_FRAMEROTATEDRECTINCGRECT(nullptr, CGRectMake(0, 0, 1, 1), 0, 0, 0, 1, 0),
                 testsupport::Terminated);
}

TEST_F(CGglueDraw, ShadowFallsByTheOffsetAtAThirdOfBlack)
{
    GWorldPtr w = world(40, 40, {0xFFFF, 0xFFFF, 0xFFFF});
    // Offset (6, −6) in y-up points: right and down on the port.
    CGGLUE_CGPAINTRECTINGWWITHSHADOW(w.get(), {10, 10, 20, 20}, 1, 0, 0, 1, 6, -6, 0);
    // The shadow covers 16 to 26 both ways. (23, 23) lies in it but outside the rectangle, and (8,
    // 23) lies left of it.
    EXPECT_EQ(at(w, 15, 15), 0xFFFF0000u);
    EXPECT_NEAR(qRed(at(w, 23, 23)), 255 * 2 / 3, 2); // shadow alone: a third of black over white
    EXPECT_EQ(at(w, 5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(at(w, 8, 23), 0xFFFFFFFFu);

    GWorldPtr blurred = world(40, 40, {0xFFFF, 0xFFFF, 0xFFFF});
    CGGLUE_DRAWCGIMAGEINQDRECTWITHSHADOW(blurred.get(), solid({1, 0, 0}), {10, 10, 20, 20}, 6, -6, 6, false);
    EXPECT_EQ(at(blurred, 15, 15), 0xFFFF0000u);
    // Column 26 is the first one past the unblurred shadow, so any darkening there comes from the
    // blur.
    const int edge = qRed(at(blurred, 26, 20)), inside = qRed(at(blurred, 22, 22));
    EXPECT_GT(edge, inside); // the blur softens the shadow's edge
    EXPECT_LT(edge, 255);
}
