/*
 * Checks the conversion of Qt strings to MacRoman C text and the search for a font size that fits
 * a width. The fitting tests take the size the search returns and measure the text again with
 * advanceAt, so the result is held against real advances and not against stored sizes. The last
 * test draws with the fitted size and counts painted pixels.
 */
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Showing the text from x 0 moves the text position to its end, so that x is the advance. The font
// stays selected in the context afterwards.
CGFloat advanceAt(CGContext* c, const char* text, double size)
{
    CGContextSelectFont(c, "Helvetica", size, kCGEncodingMacRoman);
    CGContextShowTextAtPoint(c, 0, 0, text, std::strlen(text));
    return CGContextGetTextPosition(c).x;
}

} // namespace

TEST(CGCocoaGlueText, MacRomanCText)
{
    EXPECT_FALSE(CGCOCOAGLUE_CF2CSTRING(QString()));
    EXPECT_FALSE(CGCOCOAGLUE_CF2CSTRING(QStringLiteral("")));
    // This character has no MacRoman code, so the conversion gives null, just as for null and
    // empty strings.
    EXPECT_FALSE(CGCOCOAGLUE_CF2CSTRING(QStringLiteral("\u4e2d")));
    const auto text = CGCOCOAGLUE_CF2CSTRING(QStringLiteral("Caf\u00e9"));
    ASSERT_TRUE(text);
    EXPECT_STREQ(text.get(), "Caf\x8e");
    // Four characters make six bytes: text[4] ends the string and text[5] is the spare zero.
    EXPECT_EQ(text[5], 0) << "length + 2 bytes, zero-filled";
}

TEST(CGCocoaGlueText, FittingSizeIsTheLargestThatFits)
{
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 10, 10), true);
    for (CGFloat width : {40.0, 100.0, 333.0}) {
        const double size = CGCOCOAGLUE_CALCFITTINGCFSTRINGSIZEFORWIDINCONTEXT(c, QStringLiteral("Hello"),
                                                                               QStringLiteral("Helvetica"), width);
        EXPECT_GT(size, 1.0);
        EXPECT_LE(advanceAt(c, "Hello", size), width) << width;
        // Half a point more must overflow, or the search stopped too early.
        EXPECT_GT(advanceAt(c, "Hello", size + 0.5), width) << width;
    }
}

TEST(CGCocoaGlueText, FittingEdgeCases)
{
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 10, 10), true);
    const QString text = QStringLiteral("Hello"), font = QStringLiteral("Helvetica");
    // A null string or context gives 1.0, whereas an empty but non-null text gives 23.5, as do
    // widths of 1.0 and 1.49.
    struct Case {
        CGContext* context;
        QString text, font;
        CGFloat width;
        double expected;
    } const cases[] = {
        {c, text, font, 1.0, 23.5},     {c, text, font, 1.49, 23.5},     {c, QString(), font, 100, 1.0},
        {c, text, QString(), 100, 1.0}, {nullptr, text, font, 100, 1.0}, {c, QStringLiteral(""), font, 100, 23.5},
    };
    for (const auto& k : cases)
        EXPECT_EQ(CGCOCOAGLUE_CALCFITTINGCFSTRINGSIZEFORWIDINCONTEXT(k.context, k.text, k.font, k.width), k.expected)
            << k.width;
}

TEST(CGCocoaGlueText, DrawFittingReturnsTheSizeAndPaints)
{
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 120, 40), true);
    const double size = CGCOCOAGLUE_DRAWCFSTRINGFITTINGWIDTHINCONTEXT(
        c, QStringLiteral("Wide"), QStringLiteral("Helvetica"), 100, 5, 5, 1, 0, 0, 1);
    EXPECT_EQ(size, CGCOCOAGLUE_CALCFITTINGCFSTRINGSIZEFORWIDINCONTEXT(c, QStringLiteral("Wide"),
                                                                       QStringLiteral("Helvetica"), 100));
    const QImage& pixels = *CGBitmapContextGetQImage(c);
    int inked = 0;
    // The fill is pure red, so ink is a pixel with some alpha and no green; untouched pixels have
    // alpha 0.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            inked += qAlpha(pixels.pixel(x, y)) > 0 && qGreen(pixels.pixel(x, y)) == 0;
    EXPECT_GT(inked, 50);
}
