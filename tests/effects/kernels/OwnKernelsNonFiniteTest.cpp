// The kernels with pixel loops of their own, handed a number that is not
// finite, leave the picture as it was, as a filter that cannot run does.

#include "effects/kernels/brtMagnifyCtx.h"
#include "effects/kernels/brtPointCtx.h"
#include "effects/kernels/bwPlusOneCtx.h"
#include "effects/kernels/channelAdjustCtx.h"
#include "effects/kernels/colorMagnifyCtx.h"
#include "effects/kernels/colorPointCtx.h"
#include "effects/kernels/coloredFilterCtx.h"
#include "effects/kernels/darkenBrightenCtx.h"
#include "effects/kernels/edgeDetectCtx.h"
#include "effects/kernels/filmGrainCtx.h"
#include "effects/kernels/gradualbwCtx.h"
#include "effects/kernels/hardContrastCtx.h"
#include "effects/kernels/hslCtx.h"
#include "effects/kernels/pixellateCtx.h"
#include "effects/kernels/rainbowCtx.h"
#include "effects/kernels/relightCtx.h"
#include "effects/kernels/shiftChannelCtx.h"
#include "effects/kernels/sincosCtx.h"
#include "effects/kernels/skinToneCtx.h"
#include "effects/kernels/vignetteCtx.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// NaN compares false with both bounds of a range, so std::clamp and plain less-than checks do not
// stop it. Infinity does compare, but arithmetic such as inf − inf or 0 × inf turns it into NaN.
// The table below uses both, and inf with a minus sign as well.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

} // namespace

// Runs each kernel in a table on the same picture and demands that nothing changes. To cover
// another kernel, or another argument of one already listed, add a row; the loop needs no change.
TEST(OwnKernels, ANumberThatIsNotFiniteLeavesThePictureAsItWas)
{
    // Each row passes exactly one value that is not finite and ordinary numbers for the rest, so a
    // failure points to that argument. Its place differs from row to row, since a kernel has to
    // check each of its numbers and not just the first. std::function gives the lambdas, which
    // each have a type of their own, one common type for the array.
    const std::pair<const char*, std::function<void(CGContext*)>> kernels[]{
        {"brightness magnify", [](CGContext* c) { BRTMAGNIFYCTX_BRTMAGNIFYFX(c, notANumber, 50); }},
        {"brightness point", [](CGContext* c) { BRTPOINTCTX_BRTPOINTFX(c, 50, inf); }},
        {"black and white plus one", [](CGContext* c) { BWPLUSONECTX_BWPLUSONEFX(c, 50, 1, notANumber, 0); }},
        {"channel adjust", [](CGContext* c) { CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA(c, 100, -inf, 100); }},
        {"colour magnify", [](CGContext* c) { COLORMAGNIFYCTX_COLORMAGNIFYFX(c, 50, 50, 50, 50, 50, notANumber); }},
        {"colour point", [](CGContext* c) { COLORPOINTCTX_COLORPOINTFX(c, notANumber, 50, 50, 50, 50, 50); }},
        {"coloured filter", [](CGContext* c) { COLOREDFILTERCTX_COLOREDFILTERFX(c, 1, 0, 0, notANumber); }},
        {"darken and brighten", [](CGContext* c) { DARKENBRIGHTENCTX_DARKENBRIGHTENFX(c, inf, 50); }},
        {"edge detect", [](CGContext* c) { EDGEDETECTCTX_EDGEDETECTFX(c, true, 10, 1, 1, 1, 1, 0, notANumber, 0); }},
        {"film grain", [](CGContext* c) { FILMGRAINCTX_FILMGRAINFX(c, notANumber); }},
        {"gradual black and white", [](CGContext* c) { GRADUALBWCTX_GRADUALBWFX(c, notANumber, 1); }},
        {"hard contrast", [](CGContext* c) { HARDCONTRASTCTX_HARDCONTRASTFX(c, 50, 1, 1, 1, 1, 0, 0, -inf); }},
        {"hue, saturation, lightness", [](CGContext* c) { HSLCTX_HSLFX(c, notANumber, 50, 50); }},
        {"pixellate", [](CGContext* c) { PIXELLATECTX_PIXELLATEFX(c, 4, notANumber, 1); }},
        {"photo paper", [](CGContext* c) { RAINBOWCTX_PHOTOPAPERFX(c, notANumber); }},
        {"quicksilver", [](CGContext* c) { RAINBOWCTX_QUICKSILVERFX(c, 50, inf); }},
        {"quickgold", [](CGContext* c) { RAINBOWCTX_QUICKGOLDFX(c, notANumber, 50); }},
        {"funky", [](CGContext* c) { RAINBOWCTX_FUNKYFX(c, 50, notANumber); }},
        {"relight", [](CGContext* c) { RELIGHTCTX_RELIGHTFX(c, notANumber, 50); }},
        {"shift channel", [](CGContext* c) { SHIFTCHANNELCTX_SHIFTCHANNELFX(c, 10, notANumber, 10); }},
        {"sine brightness", [](CGContext* c) { SINCOSCTX_SINBRTFX(c, 50, 50, notANumber, 100); }},
        {"sine colour", [](CGContext* c) { SINCOSCTX_SINCOLORFX(c, 50, 1, notANumber, 1, 0, 100); }},
        {"skin tone", [](CGContext* c) { SKINTONECTX_SKINTONEFX(c, 50, notANumber, 0.5f, 0.4f); }},
        {"vignette", [](CGContext* c) { VIGNETTECTX_VIGNETTEFX(c, 50, 50, inf); }},
    };
    // Const and made once, so each kernel starts from the same pixels whatever the one before it
    // did.
    const QImage picture = testsupport::gradientImage(16, 12);
    // The allowed difference is 0, so even a rounding step of one level in one channel fails.
    // EXPECT lets the remaining kernels run after a failure, and the name in the message tells
    // which one it was.
    for (const auto& [what, kernel] : kernels)
        EXPECT_EQ(testsupport::maxChannelDifference(testsupport::imageAfterKernel(kernel, picture), picture), 0)
            << what;
}
