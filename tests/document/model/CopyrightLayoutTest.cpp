#include "document/model/CopyrightLayout.h"

#include "document/model/UDataModel.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testsupport::expectRectNear;

namespace {

class CopyrightLayout : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
    TDataModel model;
    const CGRect t = CGRectMake(0, 0, 300, 400);
};

// The deep copy keeps the pixels as they are even if the context draws again or goes away.
QImage pixels(CGContext* context) { return context->image().copy(); }

} // namespace

TEST_F(CopyrightLayout, LogoTakesHalfTheDiagonalTimesItsSizeAlongItsLongerSide)
{
    model.logoSize = 0.1f; // the diagonal of 300 × 400 is 500: the longer side 25
    model.logoX = model.logoY = 0.025f;
    const struct {
        int width, height;
        CGRect expected;
    } cases[] = {
        {200, 100, CGRectMake(268.125, 9.6875, 25, 12.5)},
        {50, 50, CGRectMake(268.125, 9.375, 25, 25)},
        {100, 200, CGRectMake(280.3125, 9.375, 12.5, 25)},
        {0, 0, CGRectMake(291.525, 9.975, 1, 1)},
    };
    for (const auto& c : cases) {
        // A width of 0 stands for a model without a logo, which still gets a rectangle of 1 x 1: x
        // is 0.975 x 299 = 291.525.
        model.theLogo = c.width ? testsupport::solidPicture(c.width, c.height, qRgb(255, 0, 0)) : CGImageRef();
        expectRectNear(logoRectInFrame(model, t), c.expected, std::to_string(c.width) + "x" + std::to_string(c.height),
                       1e-4);
    }
    model.noticeSize = 0.5f;
    EXPECT_DOUBLE_EQ(noticeWidthInFrame(model, t), 135);
}

TEST_F(CopyrightLayout, StoredPositionsGiveBackTheirRects)
{
    model.theLogo = testsupport::solidPicture(200, 100, qRgb(255, 0, 0));
    model.logoX = 0.3f;
    model.logoY = 0.8f;
    model.noticeX = 0.6f;
    model.noticeY = 0.1f;
    const CGRect logo = logoRectInFrame(model, t), notice = noticeRectInFrame(model, t, 12);
    // Other values go in first, so that the checks below can pass only if the setters really write
    // the fractions back.
    model.logoX = model.logoY = model.noticeX = model.noticeY = 0.5f;
    model.setLogoRect(logo, t);
    model.setNoticeRect(notice, t);
    EXPECT_NEAR(model.logoX, 0.3f, 1e-6);
    EXPECT_NEAR(model.logoY, 0.8f, 1e-6);
    EXPECT_NEAR(model.noticeX, 0.6f, 1e-6);
    EXPECT_NEAR(model.noticeY, 0.1f, 1e-6);
}

TEST_F(CopyrightLayout, StoredFractionsStayWithinZeroAndOne)
{
    // 25 of the 110 - 10 = 100 free units is 0.25, and 150 of them is held at 1. Without free
    // space, or with an offset that is not a number, there is no fraction at all, which avoids a
    // division by zero.
    const struct {
        CGFloat offset, frameSide, rectSide;
        std::optional<float> expected;
    } cases[] = {
        {25, 110, 10, 0.25f},      {-5, 110, 10, 0.0f},
        {150, 110, 10, 1.0f},      {0, 10, 10, std::nullopt},
        {0, 10, 30, std::nullopt}, {std::numeric_limits<double>::quiet_NaN(), 110, 10, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(freeSpaceFraction(c.offset, c.frameSide, c.rectSide), c.expected) << c.offset << " " << c.rectSide;

    // A rect beyond the frame's right edge stores the edge.
    model.setNoticeRect(CGRectMake(400, 500, 10, 10), t);
    EXPECT_FLOAT_EQ(model.noticeX, 1);
    EXPECT_FLOAT_EQ(model.noticeY, 1);
    // Beyond the right edge the logo stores 0 where the notice stores 1, since its fraction runs
    // from the right.
    model.setLogoRect(CGRectMake(400, -50, 10, 10), t);
    EXPECT_FLOAT_EQ(model.logoX, 0);
    EXPECT_FLOAT_EQ(model.logoY, 0);
}

TEST_F(CopyrightLayout, DragOffsetsKeepTheRectInsideTheFrame)
{
    // The frame spans x 10 to 310 and y 20 to 60. A rectangle at 100 with width 20 can thus move
    // right by 310 - 120 = 190 and left by 90. On an axis without room to move the offset is 0,
    // and a NaN on one axis leaves the other as it was.
    const CGRect frame = CGRectMake(10, 20, 300, 40);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        CGRect rect;
        CGPoint offset, expected;
    } cases[] = {
        {"inside", CGRectMake(100, 30, 20, 10), {15, -5}, {15, -5}},
        {"far right and down", CGRectMake(100, 30, 20, 10), {1000, -1000}, {190, -10}},
        {"far left and up", CGRectMake(100, 30, 20, 10), {-1000, 1000}, {-90, 20}},
        {"as high as the frame", CGRectMake(100, 20, 20, 40), {5, 7}, {5, 0}},
        {"higher than the frame", CGRectMake(100, 15, 20, 60), {5, -7}, {5, 0}},
        {"wider than the frame", CGRectMake(0, 30, 400, 10), {-50, 3}, {0, 3}},
        {"not a number", CGRectMake(100, 30, 20, 10), {nan, 4}, {0, 4}},
    };
    for (const auto& c : cases) {
        const CGPoint held = dragOffsetWithinFrame(c.rect, frame, c.offset);
        EXPECT_DOUBLE_EQ(held.x, c.expected.x) << c.what;
        EXPECT_DOUBLE_EQ(held.y, c.expected.y) << c.what;
    }
}

TEST_F(CopyrightLayout, NoticeFitsItsWidthInAnyScript)
{
    EXPECT_EQ(noticeFittingSize(QString(), 135), 1.0);
    EXPECT_EQ(noticeFittingSize(QStringLiteral(""), 135), 23.5);
    // The returned size is no promise that the text fits: at 23.5 these letters are far wider than
    // 1.
    EXPECT_EQ(noticeFittingSize(QStringLiteral("abc"), 1), 23.5) << "sizes pass the width first";

    const QString latin = QStringLiteral("Copyright 2011 by someone");
    const double size = noticeFittingSize(latin, 135);
    EXPECT_GT(size, 5);
    EXPECT_LT(size, 20);
    EXPECT_LT(noticeFittingSize(latin, 67.5), size) << "half the width, a smaller size";

    // Outside Mac OS Roman the notice still has a size and ink.
    const QString wide = QStringLiteral("© 2026 Łódź 北京 שלום");
    const double wideSize = noticeFittingSize(wide, 135);
    EXPECT_GT(wideSize, 1.5);
    EXPECT_LT(wideSize, 23.5);
    CGContextRef bitmap = testsupport::whiteContext(150, 40);
    drawNoticeText(bitmap.get(), wide, wideSize, CGPointMake(5, 10), CGColor{0, 0, 0, 1}, 1);
    const QRect ink = testsupport::inkBounds(pixels(bitmap.get()));
    EXPECT_FALSE(ink.isEmpty());
    // The text starts at x 5 and may take 135, with one pixel for smoothing. The bitmap is 150
    // wide, so ink that ran over would still be seen.
    EXPECT_LE(ink.right(), 5 + 135 + 1);

    // Thousands of characters and blanks only: a size, no hang.
    EXPECT_EQ(noticeFittingSize(QString(5000, u'W'), 135), 1.0);
    const double blanks = noticeFittingSize(QString(40, u' '), 135);
    EXPECT_GE(blanks, 1.0);
    EXPECT_LE(blanks, 23.5);
}

TEST_F(CopyrightLayout, ContrastShadowSitsOnePointRightAndDown)
{
    model.theCopyrightNotice = QStringLiteral("I");
    model.noticeAlpha = 1;
    model.noticeColor = CGColor{1, 1, 1, 1};
    model.noticeContrast = true;
    CGContextRef bitmap = testsupport::whiteContext(60, 60);
    drawNotice(bitmap.get(), model, CGRectMake(20, 20, 30, 30));
    // White on white: only the dark shadow shows, one point right of and below the glyph.
    const QRect ink = testsupport::inkBounds(pixels(bitmap.get()));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 21);
    // The rectangle's lower edge, y 20, lies between rows 39 and 40 of the 60 counted from the
    // top. Ink in row 40 or below shows the shadow passing under it.
    EXPECT_GE(ink.bottom(), 60 - 20);
}
