/*
 * Lays out attributed text in boxes and checks the lines that result, down to the pixels drawn.
 * Text gets its font as an attribute over its whole length, a framesetter is made from it, and a
 * rectangular path gives the frame its box. The frame then holds lines with their string range,
 * origin and metrics. Expected positions are worked out from the metrics the lines report, so few
 * depend on the exact font. The first tests cover font names and how attributes split text into
 * ranges.
 */
#include "platform/quartz/CTFramesetter.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

namespace {

CFAttributedStringRef textInFont(const QString& text, const QString& font, CGFloat size)
{
    CFMutableAttributedStringRef s = CFAttributedStringCreateMutableCopy(0, CFAttributedStringCreate(text));
    CFAttributedStringSetAttribute(s, CFRangeMake(0, text.size()), kCTFontAttributeName,
                                   CTFontCreateWithName(font, size));
    return s;
}

CTFrameRef frameIn(const CFAttributedStringRef& s, CGRect box)
{
    // A range of length 0 stands for all the text from its start, so the box alone decides how
    // much is kept.
    return CTFramesetterCreateFrame(CTFramesetterCreateWithAttributedString(s), CFRangeMake(0, 0),
                                    CGPathCreateWithRect(box));
}

} // namespace

TEST(CTFont, HelveticaIsNimbusSansAndStylesComeFromTheName)
{
    struct Case {
        const char* name;
        bool bold;
        QFont::Style style;
    };
    const Case cases[] = {
        {"Helvetica", false, QFont::StyleNormal},
        {"Helvetica Bold", true, QFont::StyleNormal},
        {"Helvetica-Bold", true, QFont::StyleNormal},
        {"Helvetica-BoldOblique", true, QFont::StyleOblique},
    };
    for (const Case& c : cases) {
        // QFontInfo reports the font really found on the system, so the family and bold checks
        // need Nimbus Sans installed. The style is read from the requested font instead.
        const QFont font = CTFontCreateWithName(QString::fromLatin1(c.name), 12)->font;
        EXPECT_TRUE(QFontInfo(font).family().startsWith(QStringLiteral("Nimbus Sans"))) << c.name;
        EXPECT_EQ(QFontInfo(font).bold(), c.bold) << c.name;
        EXPECT_EQ(font.style(), c.style) << c.name;
    }
}

TEST(CFAttributedString, LaterAttributesWinOverTheirRange)
{
    CFMutableAttributedStringRef s = CFAttributedStringCreateMutableCopy(0, CFAttributedStringCreate("abcdef"));
    const CTFontRef plain = CTFontCreateWithName("Helvetica", 10);
    const CTFontRef bold = CTFontCreateWithName("Helvetica Bold", 10);
    CFAttributedStringSetAttribute(s, CFRangeMake(0, 6), kCTFontAttributeName, plain);
    CFAttributedStringSetAttribute(s, CFRangeMake(1, 2), kCTFontAttributeName, bold);
    CFRange range;
    // Setting bold on 1 to 2 splits the plain run in three: 0, 1 to 2 and 3 to 5. The range handed
    // back is the run around the index asked for, so index 4 gives start 3 and length 3.
    EXPECT_EQ(CFAttributedStringGetAttribute(s, 2, kCTFontAttributeName, &range), CFAttributeValue(bold));
    EXPECT_EQ(range, CFRangeMake(1, 2));
    EXPECT_EQ(CFAttributedStringGetAttribute(s, 4, kCTFontAttributeName, &range), CFAttributeValue(plain));
    EXPECT_EQ(range, CFRangeMake(3, 3));
    // An attribute that was never set comes back as the empty alternative of the variant.
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(CFAttributedStringGetAttribute(s, 0, kCTForegroundColorAttributeName)));

    // A copy changes apart from its original.
    CFMutableAttributedStringRef copy = CFAttributedStringCreateMutableCopy(0, s);
    CFAttributedStringSetAttribute(copy, CFRangeMake(0, 6), kCTFontAttributeName, bold);
    EXPECT_EQ(CFAttributedStringGetAttribute(s, 0, kCTFontAttributeName), CFAttributeValue(plain));
}

TEST(CTFramesetter, ParagraphsEndAtCarriageReturnsAndLineFeeds)
{
    const QString text = QStringLiteral("one\rtwo\r\nthree\n\rfour");
    const CTFrameRef frame = frameIn(textInFont(text, "Helvetica", 12), CGRectMake(0, 0, 500, 500));
    const std::vector<CTLineRef>& lines = CTFrameGetLines(frame);
    ASSERT_EQ(lines.size(), 5u); // the empty paragraph between LF and CR is a line too
    // Start and length, with the line ends counted in: "one" and CR take 4, "two" with CR LF takes
    // 5 as one ending, and "three" with LF takes 6. The CR after it ends an empty paragraph of its
    // own, since LF CR is two endings.
    const CFRange expected[] = {{0, 4}, {4, 5}, {9, 6}, {15, 1}, {16, 4}};
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]->range, expected[i]) << i;
    EXPECT_EQ(CTFrameGetVisibleStringRange(frame), CFRangeMake(0, text.size()));

    // Baselines go down the box from its top by the line height.
    CGFloat ascent = 0, descent = 0, leading = 0;
    CTLineGetTypographicBounds(lines[0], &ascent, &descent, &leading);
    EXPECT_DOUBLE_EQ(lines[0]->origin.y, 500 - ascent);
    // The y axis points up, so lower lines have smaller values. With an ascent of 10, a descent of
    // 3 and a leading of 1, the baselines would be at 490 and 476.
    EXPECT_DOUBLE_EQ(lines[1]->origin.y, 500 - ascent - (ascent + descent + leading));

    EXPECT_TRUE(CTFrameGetLines(frameIn(textInFont("", "Helvetica", 12), CGRectMake(0, 0, 50, 50))).empty());
}

TEST(CTFramesetter, KeepsOnlyTheLinesThatFitWhole)
{
    const CFAttributedStringRef s = textInFont("alpha beta gamma delta", "Helvetica", 20);
    // A box with ample room gives the text's natural width and line height, from which the tight
    // boxes below are sized.
    const CTFrameRef wide = frameIn(s, CGRectMake(0, 0, 1000, 1000));
    ASSERT_EQ(CTFrameGetLines(wide).size(), 1u);
    CGFloat ascent = 0, descent = 0, leading = 0;
    const double width = CTLineGetTypographicBounds(CTFrameGetLines(wide)[0], &ascent, &descent, &leading);

    // Half the width wraps into more lines; the height of one line keeps just the first.
    const CTFrameRef narrow = frameIn(s, CGRectMake(0, 0, width / 2, ascent + descent + 1));
    ASSERT_EQ(CTFrameGetLines(narrow).size(), 1u);
    const CFRange visible = CTFrameGetVisibleStringRange(narrow);
    EXPECT_EQ(visible.location, 0);
    EXPECT_GT(visible.length, 0);
    // The whole text has 22 characters; fewer are visible because the lines that did not fit are
    // left out of the range.
    EXPECT_LT(visible.length, 22);
    EXPECT_LE(CTLineGetTypographicBounds(CTFrameGetLines(narrow)[0], nullptr, nullptr, nullptr), width / 2 + 1);

    // The box is as high as the ascent alone, so the descent sticks out and even the first line is
    // dropped.
    EXPECT_TRUE(CTFrameGetLines(frameIn(s, CGRectMake(0, 0, 1000, ascent))).empty());
}

TEST(CTFramesetter, DrawsUprightFromTheTopOfTheBoxInTheTextColour)
{
    CGContextRef context = testsupport::whiteContext(200, 100);
    CFMutableAttributedStringRef s = CFAttributedStringCreateMutableCopy(0, textInFont("Hello", "Helvetica", 20));
    CFAttributedStringSetAttribute(s, CFRangeMake(0, 5), kCTForegroundColorAttributeName,
                                   CGColorCreateGenericRGB(1, 0, 0, 1));
    CFAttributedStringSetAttribute(
        s, CFRangeMake(0, 5), kCTParagraphStyleAttributeName,
        CTParagraphStyleCreate({{kCTParagraphStyleSpecifierAlignment, kCTTextAlignmentRight}}));
    // The box reaches up to y = 10 + 60 = 70 in a context 100 high, and rows count from the top:
    // 100 - 70 = 30.
    const CTFrameRef frame = frameIn(s, CGRectMake(10, 10, 180, 60)); // top edge at row 30
    CTFrameDraw(frame, context);

    const QImage& image = *CGBitmapContextGetQImage(context);
    const QRect ink = testsupport::inkBounds(image);
    const CTLineRef line = CTFrameGetLines(frame)[0];
    EXPECT_GE(ink.top(), 30);
    EXPECT_LE(ink.bottom(), 30 + line->ascent + line->descent);
    EXPECT_GT(ink.right(), 180); // right-aligned against x = 190
    EXPECT_LT(ink.right(), 190);
    EXPECT_GT(ink.left(), 10);
    // Capitals stand on the baseline: their ink ends there, the top of "H" is higher up.
    const int baselineRow = 30 + static_cast<int>(line->ascent);
    // "Hello" has nothing below the baseline, so the lowest ink marks it. The margin of one row
    // covers the ascent being cut to a whole number.
    EXPECT_NEAR(ink.bottom(), baselineRow, 1);
    // One pixel in from the left edge and two above the baseline lies in the upright of the "H",
    // where the colour is solid. At a blended edge the white background would raise green.
    const QRgb sample = image.pixel(ink.left() + 1, baselineRow - 2);
    EXPECT_GT(qRed(sample), 200);
    EXPECT_LT(qGreen(sample), 60);
}
