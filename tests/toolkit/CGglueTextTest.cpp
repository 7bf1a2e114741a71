/*
 * Checks fitting text to a width and drawing it fitted, centred or in two colours. The fitting
 * search steps in half points with a character spacing of 1.0; measuredAdvance repeats that
 * measurement independently so the tests can check a size and the next one up. Much of this is
 * about what stays behind in the context: the fitting calls leave their text mode, spacing and
 * text position in place. Drawn text is checked through the bounds of its ink, where row = height
 * − y.
 */
#include "toolkit/CGglue_text.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr RGBColor kBlack{0, 0, 0};

// The advance the fitting search measures: character spacing 1.0, shown at the origin.
double measuredAdvance(CGContext* c, const char* text, double size)
{
    CGContextSaveGState(c);
    CGContextSetCharacterSpacing(c, 1.0);
    // Invisible text advances the position without leaving ink that later checks would pick up.
    CGContextSetTextDrawingMode(c, kCGTextInvisible);
    CGContextSelectFont(c, "Helvetica", size, kCGEncodingMacRoman);
    CGContextShowTextAtPoint(c, 0, 0, text, std::strlen(text));
    CGContextRestoreGState(c);
    // Read after the restore on purpose: the text position is not part of the saved state, so it
    // still holds the end of the text.
    return CGContextGetTextPosition(c).x;
}

} // namespace

TEST(CGglueText, FittedSizeIsTheLastHalfPointThatFits)
{
    CGContextRef c = testsupport::whiteContext(50, 50);
    const char* text = "Drop Image Here";
    for (SInt16 width : {3, 40, 77, 150, 401, 1200}) {
        const double size = CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(c, width, 0, 0, text, "Helvetica");
        // Doubling a multiple of 0.5 gives a whole number, which floor leaves unchanged.
        EXPECT_EQ(size * 2, std::floor(size * 2)) << width;
        // 1.0 is also the answer when nothing fits, so the text may then be wider than asked.
        if (size > 1.0) {
            EXPECT_LE(measuredAdvance(c, text, size), width) << width;
        }
        EXPECT_GT(measuredAdvance(c, text, size + 0.5), width) << width;
    }
}

TEST(CGglueText, WidthOfExactlyTheAdvanceAtTwentyGivesTwenty)
{
    CGContextRef c = testsupport::whiteContext(50, 50);
    const char* text = "No F/X and more";
    const double advance = measuredAdvance(c, text, 20.0);
    // The width parameter is a whole number, so the advance is rounded up to let size 20 fit. The
    // assertion below makes sure the rounding did not let 20.5 fit as well.
    const auto width = static_cast<SInt16>(std::ceil(advance));
    ASSERT_GT(measuredAdvance(c, text, 20.5), width);
    EXPECT_EQ(CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(c, width, 0, 0, text, "Helvetica"), 20.0);
    // Asked again (from the cache) the answer and the state left behind are the same.
    CGContextSetTextPosition(c, 0, 0);
    EXPECT_EQ(CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(c, width, 0, 0, text, "Helvetica"), 20.0);
    const double left = CGContextGetTextPosition(c).x;
    // The position left behind belongs to 20.5, the first size that failed, and not to the 20.0
    // returned.
    EXPECT_DOUBLE_EQ(left, measuredAdvance(c, text, 20.5));
}

TEST(CGglueText, TooNarrowOrEmptyGivesOne)
{
    CGContextRef c = testsupport::whiteContext(50, 50);
    EXPECT_EQ(CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(c, 1, 0, 0, "Wide text", "Helvetica"), 1.0);
    EXPECT_EQ(CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(c, 100, 0, 0, "", "Helvetica"), 1.0);
    EXPECT_EQ(CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(c, 100, 0, 0, "text", ""), 1.0);
    // A text whose advance hardly grows still ends its search.
    const double size = CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(c, 10, 0, 0, "\x01", "Helvetica");
    // Advance alone might not stop this search, so the size has to stay within 81 for a width of
    // 10.
    EXPECT_LE(size, 8 * 10 + 1);
}

TEST(CGglueText, FittedDrawingLeavesTheSearchState)
{
    CGContextRef c = testsupport::whiteContext(300, 60);
    const double size = CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(c, 280, 10, 20, "NO IMAGE HERE", "Helvetica", kBlack, 1);
    EXPECT_GT(size, 10);
    // Unlike the measuring helper, the call does not undo its settings. Text drawn afterwards
    // without setting the mode again would stay invisible.
    EXPECT_EQ(c->gstate().characterSpacing, 1.0);
    EXPECT_EQ(c->gstate().textMode, kCGTextInvisible);

    // Capitals drawn from x 10 on the baseline y 20 (row 40 from the top), no wider than asked.
    const QRect ink = testsupport::inkBounds(*CGBitmapContextGetQImage(c));
    EXPECT_NEAR(ink.left(), 10, 3);
    EXPECT_LE(ink.right(), 10 + 280 + 1);
    EXPECT_NEAR(ink.bottom(), 60 - 20, 1);
    // Capitals stand more than half the font size above the baseline, so this shows that the
    // fitted size was really used.
    EXPECT_LT(ink.top(), 60 - 20 - size / 2);
}

TEST(CGglueText, DrawsNothingForAnEmptyText)
{
    CGContextRef c = testsupport::whiteContext(100, 40);
    // Either an empty text or an empty font name is enough to suppress the drawing, and the
    // centring variant follows suit for an empty text.
    CGGLUE_DRAWTEXTATPOSITIONINCONTEXTWITHCOLORANDALPHA(c, 10, 10, 20, "", "Helvetica", kBlack, 1);
    CGGLUE_DRAWTEXTATPOSITIONINCONTEXTWITHCOLORANDALPHA(c, 10, 10, 20, "Text", "", kBlack, 1);
    CGGLUE_DRAWTEXTWITHSIZECENTEREDINCONTEXT(c, "", "Helvetica", 20, 50, 20, kBlack, 1);
    EXPECT_TRUE(testsupport::inkBounds(*CGBitmapContextGetQImage(c)).isEmpty());
}

TEST(CGglueText, CentredTextSitsAThirdOfItsSizeBelowTheCentre)
{
    CGContextRef c = testsupport::whiteContext(200, 100);
    CGGLUE_DRAWTEXTWITHSIZECENTEREDINCONTEXT(c, "Centre", "Helvetica", 12, 100, 50, RGBColor{0xFFFF, 0, 0}, 1);
    // The text position is no part of the saved state: it ends at the text's end on the baseline.
    const double advance = measuredAdvance(c, "Centre", 12);
    // measuredAdvance has moved the text position, so it is reset and the text drawn again. The
    // second drawing covers the first, and the ink bounds stay the same.
    CGContextSetTextPosition(c, 0, 0);
    CGGLUE_DRAWTEXTWITHSIZECENTEREDINCONTEXT(c, "Centre", "Helvetica", 12, 100, 50, RGBColor{0xFFFF, 0, 0}, 1);
    // The baseline lies a third of the size below the centre: 50 − 12 / 3 = 46.
    EXPECT_DOUBLE_EQ(CGContextGetTextPosition(c).y, 46);
    // Half the advance on either side of x 100; the advance includes the character spacing of 1.0.
    EXPECT_NEAR(CGContextGetTextPosition(c).x, 100 + advance / 2, 1e-9);

    const QImage& image = *CGBitmapContextGetQImage(c);
    const QRect ink = testsupport::inkBounds(image);
    EXPECT_NEAR(ink.center().x(), 100, 2);
    EXPECT_NEAR(ink.bottom(), 100 - 46, 1);
    // One fully red pixel in the middle row is enough, since the edges of the letters are blended
    // with the white ground.
    bool red = false;
    for (int x = ink.left(); x <= ink.right(); ++x)
        red = red || image.pixel(x, ink.center().y()) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST(CGglueText, TwoColoursFillAndOutline)
{
    CGContextRef c = testsupport::whiteContext(200, 80);
    // A wider line gives the outline enough solid pixels to count.
    CGContextSetLineWidth(c, 3);
    CGGLUE_DRAWTEXTATPOSITIONINCONTEXTWITHTWOCOLORSANDALPHA(c, 10, 20, 48, "II", "Helvetica", RGBColor{0xFFFF, 0, 0},
                                                            RGBColor{0, 0, 0xFFFF}, 1);
    const QImage& image = *CGBitmapContextGetQImage(c);
    int red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only clearly red or clearly blue pixels count. White fails both tests because all
            // its channels are high, and so do strongly mixed edge pixels.
            red += qRed(p) > 200 && qBlue(p) < 60 && qGreen(p) < 60;
            blue += qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}
