/*
 * Checks the text helpers built on Core Text: creating attributed strings, measuring them, finding
 * the largest font size that fits a box, and drawing at that size. The tests compare measurements
 * with each other, for example at double the size or one point larger, instead of fixing exact
 * widths, since those depend on the fonts in use. Tolerances absorb rounding. The last test draws
 * into a bitmap and judges the result by the bounds of its ink.
 */
#include "toolkit/CTGlue.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

TEST(CTGlue, JustificationCodes)
{
    // Codes 0 and 1 both mean left, 2 is centre and 3 is right; a code outside that range, here 7,
    // falls back to left.
    const std::pair<SInt16, CTTextAlignment> cases[] = {
        {0, kCTTextAlignmentLeft},  {1, kCTTextAlignmentLeft}, {2, kCTTextAlignmentCenter},
        {3, kCTTextAlignmentRight}, {7, kCTTextAlignmentLeft},
    };
    for (const auto& [code, alignment] : cases)
        EXPECT_EQ(CTParagraphStyleGetAlignment(CTGLUE_CREATEJUSTIFICATIONSTYLESETTING(code)), alignment) << code;
}

TEST(CTGlue, BoldFirstLineEndsBeforeTheCarriageReturn)
{
    const QString text = QStringLiteral("Title\rbody text");
    const CFAttributedStringRef s = CTGlueCreateAttributedText(text, "Helvetica", 14, 0, 0, 1, 1, 2, true);
    // "Title" fills indexes 0 to 4, so the return at index 5 already has the regular font. The
    // size stays 14 on both sides of the change.
    for (CFIndex i = 0; i < text.size(); ++i) {
        const CTFontRef font = s->get<CTFontRef>(i, kCTFontAttributeName);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name, i < 5 ? QStringLiteral("Helvetica Bold") : QStringLiteral("Helvetica")) << i;
        EXPECT_EQ(font->size, 14);
    }
    EXPECT_EQ(CTParagraphStyleGetAlignment(s->get<CTParagraphStyleRef>(3, kCTParagraphStyleAttributeName)),
              kCTTextAlignmentCenter);
    EXPECT_EQ(s->get<CGColorRef>(8, kCTForegroundColorAttributeName)->blue, 1);

    // With no return in the text, the first line is the whole string, so its last character at
    // index 4 is bold too.
    const CFAttributedStringRef oneLine = CTGlueCreateAttributedText("Title", "Helvetica", 14, 0, 0, 0, 1, 1, true);
    EXPECT_EQ(oneLine->get<CTFontRef>(4, kCTFontAttributeName)->name, QStringLiteral("Helvetica Bold"));
    const CFAttributedStringRef plain = CTGlueCreateAttributedText(text, "Helvetica", 14, 0, 0, 0, 1, 1, false);
    EXPECT_EQ(plain->get<CTFontRef>(0, kCTFontAttributeName)->name, QStringLiteral("Helvetica"));
}

TEST(CTGlue, FrameBoundsSumTheLines)
{
    // Starting at -1 shows that the call writes the line count even when there is no frame.
    SInt32 lines = -1;
    EXPECT_EQ(CTGLUE_GETCTFRAMEBOUNDS(nullptr, lines), CGRectZero);
    EXPECT_EQ(lines, 0);

    const CFAttributedStringRef s =
        CTGlueCreateAttributedText("a few words\rand more", "Helvetica", 12, 0, 0, 0, 1, 1, false);
    // The text is 20 characters long: 11, the return, then 8. The size argument replaces the 12
    // points the string was made with, so 30 against 15 must double both dimensions.
    const CGRect bounds =
        CTGLUE_GETCTDRAWINGBOUNDSFORPATH(s, "Helvetica", 20, 30, CGPathCreateWithRect(CGRectMake(0, 0, 1000, 1000)));
    const CGRect small =
        CTGLUE_GETCTDRAWINGBOUNDSFORPATH(s, "Helvetica", 20, 15, CGPathCreateWithRect(CGRectMake(0, 0, 1000, 1000)));
    EXPECT_NEAR(bounds.size.width, 2 * small.size.width, 2);
    EXPECT_NEAR(bounds.size.height, 2 * small.size.height, 4);

    // Without a height limit a narrow width only adds lines.
    const CGSize wide = CTGLUE_CALCULATEHEIGHTFORSTRINGANDWIDTH(s, 1000);
    const CGSize narrow = CTGLUE_CALCULATEHEIGHTFORSTRINGANDWIDTH(s, 40);
    EXPECT_LE(narrow.width, 40);
    // At a width of 40 the text has to wrap further than its own two lines, which shows as extra
    // height.
    EXPECT_GT(narrow.height, 1.5 * wide.height);
}

TEST(CTGlue, LargestSizeIsOneBelowTheFirstThatFails)
{
    const CGRect box = CGRectMake(0, 0, 300, 120);
    const CGPathRef path = CGPathCreateWithRect(box);
    const QString text = QStringLiteral("Drop Image Here");
    const CFAttributedStringRef s = CTGlueCreateAttributedText(text, "Helvetica", 12, 0, 0, 0, 1, 1, false);
    SInt32 lines = 0;
    const CGFloat size =
        CTGLUE_CALCULATEMAXFONTSIZEFITTINGPATHFORATTRIBUTEDSTRING(s, "Helvetica", box, path, text.size(), lines);
    EXPECT_EQ(lines, 1);
    // The search moves in whole points, so the result has no fraction.
    EXPECT_EQ(size, std::floor(size));
    // At the result the text lies inside the box on one line; one point up it does not.
    const CGRect fits = CTGLUE_GETCTDRAWINGBOUNDSFORPATH(s, "Helvetica", text.size(), size, path);
    EXPECT_LT(fits.size.width, box.size.width);
    EXPECT_LT(fits.size.height, box.size.height);
    const CGRect next = CTGLUE_GETCTDRAWINGBOUNDSFORPATH(s, "Helvetica", text.size(), size + 1, path);
    // One point more may fail in three ways: too wide, too high, or wrapped onto a second line.
    // The wrap shows as a height more than 1.5 times that of the single line.
    EXPECT_TRUE(next.size.width >= box.size.width || next.size.height >= box.size.height
                || next.size.height > fits.size.height * 1.5);
}

TEST(CTGlue, FittedTextIsDrawnInsideTheRect)
{
    CGContextRef context = testsupport::whiteContext(320, 140);
    // The box leaves a margin of 10 on all four sides of the 320 by 140 canvas, so the same
    // rectangle holds for the image, whose rows count from the top.
    const CGRect box = CGRectMake(10, 10, 300, 120);
    CTGLUE_CTDRAWTEXTFITTINGRECTINCONTEXT("Drop Image Here", "Helvetica", box, context, 0, 0, 1, 1, 2);
    const QRect ink = testsupport::inkBounds(*CGBitmapContextGetQImage(context));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(10, 10, 300, 120).contains(ink));
    EXPECT_GT(ink.width(), 200);           // large, not the size-4 start
    EXPECT_NEAR(ink.center().x(), 160, 6); // centred
}
