/*
 * Runs the relight, brightness and colour kernels through a common Kernel function type, so that
 * one set of settings can serve several tests. Exact values are checked on opaque pixels first,
 * then the same settings on premultiplied pixels, where each result is also limited by the alpha.
 * The remaining tests cover settings that leave a picture unchanged, contexts that must be left
 * alone, and a large bitmap compared with its own rows painted one at a time.
 */
#include "effects/kernels/brtMagnifyCtx.h"
#include "effects/kernels/brtPointCtx.h"
#include "effects/kernels/colorMagnifyCtx.h"
#include "effects/kernels/colorPointCtx.h"
#include "effects/kernels/relightCtx.h"

#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using testsupport::contextPixels;
using testsupport::kernelApplied;
using testsupport::pixelContext;

namespace {

using Kernel = std::function<void(CGContext*)>;

const Kernel relight3550 = [](CGContext* c) { RELIGHTCTX_RELIGHTFX(c, 35.7f, 50); };
const Kernel relight5050 = [](CGContext* c) { RELIGHTCTX_RELIGHTFX(c, 50, 50); };
const Kernel relightDark = [](CGContext* c) { RELIGHTCTX_RELIGHTFX(c, 0, 50); };
// The first slider places the centre on the 0 to 255 scale, cut to a whole number, so 50 gives
// 127. The second sets the factor as 1 + s / 20, so 30 gives 2.5.
const Kernel brtMagnify = [](CGContext* c) { BRTMAGNIFYCTX_BRTMAGNIFYFX(c, 50, 30); };
const Kernel brtPoint = [](CGContext* c) { BRTPOINTCTX_BRTPOINTFX(c, 15, 30); };
const Kernel colorMagnify = [](CGContext* c) { COLORMAGNIFYCTX_COLORMAGNIFYFX(c, 50, 30, 50, 30, 50, 30); };
// Each channel has its own pair of centre and strength: 10 and 0 give 25 and 1, 50 and 30 give 127
// and 2.5, 100 and 100 give 255 and 6.
const Kernel colorPoint = [](CGContext* c) { COLORPOINTCTX_COLORPOINTFX(c, 10, 0, 50, 30, 100, 100); };

} // namespace

TEST(TonalKernels, FormulasOnOpaquePixels)
{
    // Magnify stretches the distance from the centre: 100 gives 127 - 27 * 2.5 = 59.5, cut to 59.
    // Point takes the distance itself: 100 about 38 gives 62 * 2.5 = 155. The brightness kernels
    // work on the average of the three channels and write grey, so (90, 100, 110) counts as 100.
    // Results outside 0 to 255 are clamped.
    struct Case {
        const char* what;
        Kernel kernel;
        std::vector<QRgb> in, out;
    } cases[] = {
        {"relight (35.7, 50): f about 1.6422", relight3550, {qRgb(100, 0, 155)}, {qRgb(164, 0, 254)}},
        {"relight (50, 50): f just below 2.3", relight5050, {qRgb(100, 128, 110)}, {qRgb(229, 255, 252)}},
        {"relight with a = 0 is black", relightDark, {qRgb(100, 200, 255)}, {qRgb(0, 0, 0)}},
        {"brightness magnify about 127 by 2.5",
         brtMagnify,
         {qRgb(90, 100, 110), qRgb(127, 127, 127), qRgb(128, 128, 128), qRgb(200, 200, 200), qRgb(0, 30, 60)},
         {qRgb(59, 59, 59), qRgb(127, 127, 127), qRgb(129, 129, 129), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
        {"brightness point at 38 by 2.5",
         brtPoint,
         {qRgb(38, 38, 38), qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(255, 255, 255)},
         {qRgb(0, 0, 0), qRgb(95, 95, 95), qRgb(155, 155, 155), qRgb(255, 255, 255)}},
        {"colour magnify keeps colour", colorMagnify, {qRgb(100, 127, 200)}, {qRgb(59, 127, 255)}},
        // Red about 25 by 1, green about 127 by 2.5, blue about 255 by 6.
        {"colour point per channel",
         colorPoint,
         {qRgb(10, 100, 250), qRgb(25, 127, 255), qRgb(255, 0, 200)},
         {qRgb(15, 67, 30), qRgb(0, 0, 0), qRgb(230, 255, 255)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kernelApplied(c.kernel, c.in), c.out) << c.what;
}

TEST(TonalKernels, NeutralSettingsChangeNothing)
{
    const QImage source = testsupport::gradientImage(16, 16);
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 16, 16), true);
    *CGBitmapContextGetQImage(c) = source;
    // With centre 0 and factor 1 the distance from the centre is the value itself.
    COLORPOINTCTX_COLORPOINTFX(c, 0, 0, 0, 0, 0, 0);
    // A factor of 1 leaves each distance as it is, so the centres 30, 60 and 90 must not matter.
    // This runs on the result of the call before it, so an error in either one shows.
    COLORMAGNIFYCTX_COLORMAGNIFYFX(c, 30, 0, 60, 0, 90, 0);
    EXPECT_EQ(*CGBitmapContextGetQImage(c), source);
}

TEST(TonalKernels, KeepAlphaAndStayWithinIt)
{
    // Premultiplied pixels at alphas 0, 128 and 60; a colour byte may not pass its alpha.
    const std::vector<QRgb> in = {qRgba(0, 0, 0, 0), qRgba(0, 64, 128, 128), qRgba(60, 30, 0, 60)};
    const struct {
        const char* what;
        Kernel kernel;
        std::vector<QRgb> out;
    } cases[] = {
        {"relight", relight5050, {qRgba(0, 0, 0, 0), qRgba(0, 128, 128, 128), qRgba(60, 60, 0, 60)}},
        {"brightness magnify", brtMagnify, {qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 128), qRgba(0, 0, 0, 60)}},
        {"brightness point", brtPoint, {qRgba(0, 0, 0, 0), qRgba(65, 65, 65, 128), qRgba(20, 20, 20, 60)}},
        {"colour magnify", colorMagnify, {qRgba(0, 0, 0, 0), qRgba(0, 0, 128, 128), qRgba(0, 0, 0, 60)}},
        {"colour point", colorPoint, {qRgba(0, 0, 0, 0), qRgba(25, 128, 128, 128), qRgba(35, 60, 60, 60)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kernelApplied(c.kernel, in), c.out) << c.what;
}

TEST(TonalKernels, LeaveNilAndGreyContextsAlone)
{
    CGContextRef grey = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, 5, 3), true);
    CGBitmapContextGetQImage(grey)->fill(100);
    const QImage before = *CGBitmapContextGetQImage(grey);
    // Each kernel must return without touching anything, both for a null context and for a context
    // that is grey rather than RGB.
    for (const Kernel& kernel : {relight5050, brtMagnify, brtPoint, colorMagnify, colorPoint}) {
        kernel(nullptr);
        kernel(grey);
    }
    EXPECT_EQ(*CGBitmapContextGetQImage(grey), before);
}

TEST(TonalKernels, LargeBitmapGivesTheSameAsRowByRow)
{
    // Large enough to be split across cores; each row done alone must agree.
    const QImage source = testsupport::gradientImage(1031, 517);
    CGContextRef whole = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 1031, 517), true);
    *CGBitmapContextGetQImage(whole) = source;
    brtPoint(whole);
    // The first and last rows are included along with some between, so a row skipped or painted
    // twice at either end would show. This comparison works because the result for a pixel depends
    // on that pixel alone.
    for (int y : {0, 100, 258, 400, 516}) {
        CGContextRef row = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 1031, 1), true);
        *CGBitmapContextGetQImage(row) = source.copy(0, y, 1031, 1);
        brtPoint(row);
        EXPECT_EQ(*CGBitmapContextGetQImage(row), CGBitmapContextGetQImage(whole)->copy(0, y, 1031, 1)) << "row " << y;
    }
}
