/*
 * Checks the special colour effects in two table-driven passes: first the names, defaults and
 * registration of each type, then its pixels against a direct call of its kernel. The helpers from
 * testsupport build the effects and read or write their six parameters as one value. Both sides of
 * a pixel comparison start from the same gradient, and the match has to be exact. A last test
 * sends the hard contrast effect through an archive and applies the decoded copy.
 */
#include "effects/types/UColorSpecialFx.h"

#include "effects/kernels/brtMagnifyCtx.h"
#include "effects/kernels/brtPointCtx.h"
#include "effects/kernels/bwPlusOneCtx.h"
#include "effects/kernels/colorMagnifyCtx.h"
#include "effects/kernels/colorPointCtx.h"
#include "effects/kernels/coloredFilterCtx.h"
#include "effects/kernels/darkenBrightenCtx.h"
#include "effects/kernels/embossCtx.h"
#include "effects/kernels/hardContrastCtx.h"
#include "effects/kernels/invertCtx.h"
#include "effects/kernels/monochromeCtx.h"
#include "effects/kernels/posterizeCtx.h"
#include "effects/kernels/relightCtx.h"
#include "effects/kernels/sepiaCtx.h"
#include "effects/kernels/shiftChannelCtx.h"
#include "effects/kernels/shiftColorCtx.h"
#include "effects/kernels/skinToneCtx.h"
#include "effects/kernels/twoTonesCtx.h"
#include "platform/appkit/NSColorWell.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Sliders = testsupport::FxParameters;
using testsupport::newFx;
using testsupport::parametersOf;
using testsupport::setParameters;

// The default comparison is exact, so an expected part has to be computed as the effect computes
// it, for example 194 / 255.0 and not a rounded decimal.
struct Rgb {
    CGFloat r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A missing colour becomes -1 in each part, which equals none of the expected colours, so the
// check fails with a message instead of using a null pointer.
Rgb rgbOf(const NSColorRef& colour)
{
    return colour ? Rgb{colour->redComponent(), colour->greenComponent(), colour->blueComponent()} : Rgb{-1, -1, -1};
}

// Makes a new bitmap on each call, so the effect and the kernel never work on each other's output.
QImage appliedTo(const std::function<void(CGContext*)>& apply)
{
    CGContextRef c = testsupport::contextWithImage(testsupport::gradientImage(24, 16));
    apply(c);
    return *CGBitmapContextGetQImage(c);
}

class FxColorSpecial : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(FxColorSpecial, DefaultsOfEveryType)
{
    // Values left out of sliders are zero: {15} means s1 = 15 and the rest 0, and {} means that
    // all six are 0.
    struct Case {
        TFxGenericRef fx;
        const char* className;
        const char* product;
        Sliders sliders;
    } cases[] = {
        {newFx<TFxBwPlusOne>(), "TFxBwPlusOne", "bwPlusOne", {}},
        {newFx<TFxColoredFilter>(), "TFxColoredFilter", "coloredFilter", {15}},
        {newFx<TFxDarkenBrighten>(), "TFxDarkenBrighten", "darkenBrighten", {50, 50}},
        {newFx<TFxTwoTones>(), "TFxTwoTones", "twoTones", {}},
        {newFx<TFxHardContrast>(), "TFxHardContrast", "hardContrast", {50, 50}},
        {newFx<TFxInvert>(), "TFxInvert", "invert", {}},
        {newFx<TFxMonochrome>(), "TFxMonochrome", "monochrome", {50}},
        {newFx<TFxPosterize>(), "TFxPosterize", "posterize", {}},
        {newFx<TFxSepia>(), "TFxSepia", "sepia", {}},
        {newFx<TFxEmboss>(), "TFxEmboss", "emboss", {15}},
        {newFx<TFxSkinTone>(), "TFxSkinTone", "skinTone", {50}},
        {newFx<TFxShiftChannel>(), "TFxShiftChannel", "shiftChannel", {}},
        {newFx<TFxShiftColor>(), "TFxShiftColor", "shiftColor", {}},
        {newFx<TFxRelight>(), "TFxRelight", "relight", {35.7f, 50}},
        {newFx<TFxBrtMagnify>(), "TFxBrtMagnify", "brightnessMagnify", {50, 30}},
        {newFx<TFxColorMagnify>(), "TFxColorMagnify", "colorMagnify", {50, 30, 50, 30, 50, 30}},
        {newFx<TFxBrtPoint>(), "TFxBrtPoint", "brightnessPoint", {15, 30}},
        {newFx<TFxColorPoint>(), "TFxColorPoint", "colorPoint", {}},
    };
    for (const Case& c : cases) {
        const QString className = QString::fromLatin1(c.className);
        EXPECT_EQ(c.fx->archiveClassName(), className);
        // The product word needs its own column because it does not follow from the class name:
        // TFxBrtMagnify is "brightnessMagnify".
        EXPECT_EQ(c.fx->myProductname, QString::fromLatin1(c.product)) << c.className;
        // Dropping the first three letters and adding "fx" gives the nib name, so TFxSepia must
        // load fxSepia.
        EXPECT_EQ(c.fx->myNibName(), QStringLiteral("fx") + className.mid(3));
        EXPECT_EQ(parametersOf(*c.fx), c.sliders) << c.className;
        EXPECT_FALSE(c.fx->isSizeDependent) << c.className;
        // An effect is decoded only through this set of classes, so a type absent from it could
        // not come back from an archive.
        EXPECT_TRUE(fxArchiveClasses().contains(className)) << c.className;
    }
    auto hard = newFx<TFxHardContrast>();
    EXPECT_EQ(rgbOf(hard->color1), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgbOf(hard->color2), (Rgb{1, 1, 1}));
    // The well is checked as well as the field, because setting the defaults has to reach the
    // panel too.
    ASSERT_TRUE(hard->color2Well);
    EXPECT_EQ(hard->color2Well->color()->toQColor(), QColor(Qt::white));
    auto twoTones = newFx<TFxTwoTones>();
    EXPECT_EQ(rgbOf(twoTones->color1), (Rgb{0, 0, 1}));
    EXPECT_EQ(rgbOf(twoTones->color2), (Rgb{1, 0, 0}));
    EXPECT_EQ(rgbOf(newFx<TFxSkinTone>()->color1), (Rgb{194 / 255.0, 128 / 255.0, 100 / 255.0}));
    // The effects are temporaries; the loop works on the colour references copied into the list,
    // not on the effects.
    for (const NSColorRef& white :
         {newFx<TFxBwPlusOne>()->color1, newFx<TFxColoredFilter>()->color1, newFx<TFxMonochrome>()->color1})
        EXPECT_EQ(rgbOf(white), (Rgb{1, 1, 1}));
}

// Each type runs its kernel with its sliders and colours through the type's formula.
TEST_F(FxColorSpecial, ApplyRunsTheKernelWithTheTypesFormula)
{
    // Six different values, so that swapped or repeated arguments change the picture. The kernel
    // lambdas refer to this object, which lives to the end of the test.
    const Sliders s{37, 64, 12, 81, 5, 90};
    // The colours in the kernel calls are the defaults written out, since the loop changes only
    // the sliders. The coloured filter is the one row here that scales its slider: 37 becomes
    // 0.37.
    struct Case {
        TFxGenericRef fx;
        std::function<void(CGContext*)> kernel;
    } cases[] = {
        {newFx<TFxBwPlusOne>(), [&](CGContext* c) { BWPLUSONECTX_BWPLUSONEFX(c, s[0], 1, 1, 1); }},
        {newFx<TFxColoredFilter>(), [&](CGContext* c) { COLOREDFILTERCTX_COLOREDFILTERFX(c, 1, 1, 1, s[0] / 100); }},
        {newFx<TFxDarkenBrighten>(), [&](CGContext* c) { DARKENBRIGHTENCTX_DARKENBRIGHTENFX(c, s[0], s[1]); }},
        // Colour 2 (white) is the light colour, colour 1 (black) the dark one.
        {newFx<TFxHardContrast>(),
         [&](CGContext* c) { HARDCONTRASTCTX_HARDCONTRASTFX(c, s[0], s[1], 1, 1, 1, 0, 0, 0); }},
        {newFx<TFxInvert>(), [&](CGContext* c) { INVERTCTX_INVERTFX(c); }},
        {newFx<TFxTwoTones>(), [&](CGContext* c) { TWOTONESCTX_TWOTONESFX(c, 0, 0, 1, 1, 0, 0); }},
        {newFx<TFxMonochrome>(), [&](CGContext* c) { MONOCHROMECTX_MONOCHROMEFX(c, s[0], 1, 1, 1); }},
        {newFx<TFxPosterize>(), [&](CGContext* c) { POSTERIZECTX_POSTERIZEFX(c, s[0]); }},
        {newFx<TFxSepia>(), [&](CGContext* c) { SEPIACTX_SEPIAFX(c, s[0]); }},
        {newFx<TFxEmboss>(), [&](CGContext* c) { EMBOSSCTX_EMBOSSFX(c, s[0]); }},
        {newFx<TFxSkinTone>(),
         [&](CGContext* c) { SKINTONECTX_SKINTONEFX(c, s[0], 194 / 255.0f, 128 / 255.0f, 100 / 255.0f); }},
        {newFx<TFxShiftChannel>(), [&](CGContext* c) { SHIFTCHANNELCTX_SHIFTCHANNELFX(c, s[0], s[1], s[2]); }},
        {newFx<TFxShiftColor>(), [&](CGContext* c) { SHIFTCOLORCTX_SHIFTCOLORFX(c, s[0]); }},
        {newFx<TFxRelight>(), [&](CGContext* c) { RELIGHTCTX_RELIGHTFX(c, s[0], s[1]); }},
        {newFx<TFxBrtMagnify>(), [&](CGContext* c) { BRTMAGNIFYCTX_BRTMAGNIFYFX(c, s[0], s[1]); }},
        {newFx<TFxColorMagnify>(),
         [&](CGContext* c) { COLORMAGNIFYCTX_COLORMAGNIFYFX(c, s[0], s[1], s[2], s[3], s[4], s[5]); }},
        {newFx<TFxBrtPoint>(), [&](CGContext* c) { BRTPOINTCTX_BRTPOINTFX(c, s[0], s[1]); }},
        {newFx<TFxColorPoint>(),
         [&](CGContext* c) { COLORPOINTCTX_COLORPOINTFX(c, s[0], s[1], s[2], s[3], s[4], s[5]); }},
    };
    for (const Case& c : cases) {
        // Sets all six, also where the default is 0. Sepia and posterize, for instance, list no
        // default but pass s1 on, so at their defaults a lost argument would not show.
        setParameters(*c.fx, s);
        EXPECT_EQ(appliedTo([&](CGContext* ctx) { c.fx->applyFxToContext(ctx); }), appliedTo(c.kernel))
            << c.fx->archiveClassName().toStdString();
    }
}

TEST_F(FxColorSpecial, HardContrastSwappedColoursAndArchive)
{
    auto fx = newFx<TFxHardContrast>();
    // The second value is 0 where the default is 50, so a decoder that fell back to the default
    // would be noticed.
    setParameters(*fx, {40, 0});
    // Only colour 1 changes, to blue; colour 2 stays white. In the kernel call below white
    // therefore comes first and blue last, the reverse of the field order.
    fx->color1 = NSColor::colorWithDeviceRed(0, 0, 1, 1);
    const auto decoded = testsupport::roundTripFx<TFxHardContrast>(fx);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(parametersOf(*decoded), (Sliders{40, 0}));
    EXPECT_EQ(rgbOf(decoded->color1), (Rgb{0, 0, 1}));
    // The decoded copy is applied, not the original, so the picture depends only on what the
    // archive kept.
    EXPECT_EQ(appliedTo([&](CGContext* c) { decoded->applyFxToContext(c); }),
              appliedTo([](CGContext* c) { HARDCONTRASTCTX_HARDCONTRASTFX(c, 40, 0, 1, 1, 1, 0, 0, 1); }));
}
