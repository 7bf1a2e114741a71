/*
 * Checks the conversion to grey that works in place on a context's bitmap: the grey level each
 * mode number produces, the blend set by the amount in percent, the limits for translucent pixels,
 * and agreement between a large bitmap and its rows converted singly. The first two tests go
 * through a helper that converts a tiny bitmap and reads one pixel back.
 */
#include "effects/kernels/gradualbwCtx.h"

#include "effects/kernels/fxUtils.h"
#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

namespace {

// Reads the second of two equal pixels, so a loop that stopped after the first would be noticed.
QRgb converted(QRgb pixel, double amount, SInt16 mode)
{
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 2, 1), true);
    CGBitmapContextGetQImage(c)->fill(pixel);
    GRADUALBWCTX_GRADUALBWFX(c, amount, mode);
    return CGBitmapContextGetQImage(c)->pixel(1, 0);
}

} // namespace

TEST(GradualBW, GreyLevelsByMode)
{
    // Modes 0 and 99 fall back to the mean used by mode 1, (30 + 60 + 90) / 3 = 60. The mode 7
    // rows fit red + green − blue held to 0..255: 30 + 60 − 90 = 0 and 200 + 100 − 10 = 290, cut
    // to 255. At amount 50 the grey 85 is mixed half and half with blue: 42.5 is stored as 42, and
    // (255 + 85) / 2 = 170.
    struct Case {
        QRgb in;
        double amount;
        SInt16 mode;
        QRgb out;
    } cases[] = {
        {qRgb(30, 60, 90), 100, 1, qRgb(60, 60, 60)}, {qRgb(30, 60, 90), 100, 2, qRgb(40, 40, 40)},
        {qRgb(30, 60, 90), 100, 3, qRgb(45, 45, 45)}, {qRgb(30, 60, 90), 100, 4, qRgb(30, 30, 30)},
        {qRgb(30, 60, 90), 100, 5, qRgb(60, 60, 60)}, {qRgb(30, 60, 90), 100, 6, qRgb(90, 90, 90)},
        {qRgb(30, 60, 90), 100, 7, qRgb(0, 0, 0)},    {qRgb(200, 100, 10), 100, 7, qRgb(255, 255, 255)},
        {qRgb(30, 60, 90), 100, 0, qRgb(60, 60, 60)}, {qRgb(30, 60, 90), 100, 99, qRgb(60, 60, 60)},
        {qRgb(0, 0, 255), 50, 1, qRgb(42, 42, 170)},  {qRgb(30, 60, 90), 0, 4, qRgb(30, 60, 90)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.in, c.amount, c.mode), c.out)
            << std::hex << c.in << " mode " << std::dec << c.mode << " amount " << c.amount;
}

TEST(GradualBW, KeepsAlphaAndThePremultipliedRange)
{
    // Premultiplied (100, 50, 0) at alpha 128: mode 7 would give 150, above the alpha.
    const QRgb p = converted(qRgba(100, 50, 0, 128), 100, 7);
    // A premultiplied channel may not exceed its alpha, so 150 is cut to 128 while the alpha
    // itself stays.
    EXPECT_EQ(qAlpha(p), 128);
    EXPECT_EQ(qRed(p), 128);
    EXPECT_EQ(qBlue(p), 128);
    EXPECT_EQ(qAlpha(converted(qRgba(20, 20, 20, 40), 100, 1)), 40);
    GRADUALBWCTX_GRADUALBWFX(nullptr, 100, 1);
    CGContextRef grey = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, 3, 3), true);
    GRADUALBWCTX_GRADUALBWFX(grey, 100, 1); // a grey context is left alone
}

TEST(GradualBW, LargeBitmapGivesTheSameAsRowByRow)
{
    // Large enough to be split across cores; each row converted alone must agree.
    const QImage source = testsupport::gradientImage(1031, 517);
    CGContextRef whole = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 1031, 517), true);
    *CGBitmapContextGetQImage(whole) = source;
    // Assigning a QImage shares its data, and source is needed unchanged for the rows below, so
    // the conversion has to detach before it writes.
    GRADUALBWCTX_GRADUALBWFX(whole, 70, 2);
    // Takes the first and last rows and some between, 258 being the middle one of 517.
    for (int y : {0, 100, 258, 400, 516}) {
        CGContextRef row = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 1031, 1), true);
        *CGBitmapContextGetQImage(row) = source.copy(0, y, 1031, 1);
        GRADUALBWCTX_GRADUALBWFX(row, 70, 2);
        EXPECT_EQ(*CGBitmapContextGetQImage(row), CGBitmapContextGetQImage(whole)->copy(0, y, 1031, 1)) << "row " << y;
    }
}
