/*
 * Checks the stylizing effects: their names, defaults and panels, the mapping of their parameters
 * to kernel calls, and the way through the archive. The mapping is tested by running the effect
 * and a direct kernel call on equal pictures and asking for identical pixels. Edge detection and
 * pencil are also run on rows of a few pixels, where the result can be worked out by hand from the
 * threshold. Effects with colours are handled through TFxGenericColor, which adds up to two
 * colours and their wells to the sliders.
 */
#include "effects/types/UStylizeFx.h"

#include "effects/kernels/CIpixellateCtx.h"
#include "effects/kernels/comicCtx.h"
#include "effects/kernels/coreImageKernel.h"
#include "effects/kernels/crystallizeCtx.h"
#include "effects/kernels/dampenCtx.h"
#include "effects/kernels/edgeColorCtx.h"
#include "effects/kernels/edgeDetectCtx.h"
#include "effects/kernels/glowCtx.h"
#include "effects/kernels/hexagonsCtx.h"
#include "effects/kernels/lithographCtx.h"
#include "effects/kernels/pixellateCtx.h"
#include "effects/kernels/pointillizeCtx.h"
#include "effects/kernels/rainbowCtx.h"
#include "effects/kernels/woodCutCtx.h"
#include "effects/stack/FxPanelBuilder.h"
#include "platform/appkit/NSColorWell.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <QSlider>

#include <functional>

using namespace testsupport;

namespace {

using Kernel = std::function<void(CGContext*)>;

// Large enough that 30 % of a tenth of it is a block of two pixels.
QImage picture() { return distinctPicture(80, 40); }

QImage after(const Kernel& kernel, const QImage& input = picture())
{
    return testsupport::imageAfterKernel(kernel, input);
}

// Lays the pixels out as a bitmap one row high, applies the effect in place and reads the row
// back. There is no lower neighbour, so an edge can come only from the step to the right, and the
// last pixel has no step at all.
std::vector<QRgb> afterRow(TFxGeneric& fx, const std::vector<QRgb>& pixels)
{
    CGContextRef context = pixelContext(int(pixels.size()), 1, pixels);
    fx.applyFxToContext(context.get());
    return contextPixels(context.get());
}

// The comparison is exact, with no tolerance, so the colours used in these tests have to survive
// storing and reading back unchanged.
struct Colour {
    CGFloat r, g, b;
    bool operator==(const Colour&) const = default;
};

// A missing colour becomes -1 in each component, which no real colour here has. That keeps an
// effect without a second colour apart from one whose colour is black.
Colour colourOf(const NSColorRef& colour)
{
    return colour ? Colour{colour->redComponent(), colour->greenComponent(), colour->blueComponent()}
                  : Colour{-1, -1, -1};
}

class StylizeFx : public ::testing::Test {
protected:
    void SetUp() override { resetFakes(); }
};

constexpr CGFloat grey50 = 50.0 / 255.0;

} // namespace

TEST_F(StylizeFx, DefaultsNameTheTypeAndLeaveUnusedParameters)
{
    static constexpr float kept = 33;
    // Static because the initialisers inside the local struct copy it, and a local struct cannot
    // refer to an automatic variable in that way.
    static constexpr Colour none{-1, -1, -1};
    // The two colours come last and default to none, so rows for effects without colours can leave
    // them out. As in the other columns, 33 stands for a parameter the reset must not touch; no
    // default in the table has that value.
    struct Case {
        std::function<std::shared_ptr<TFxGeneric>()> make;
        QString product, nib;
        bool sizeDependent;
        FxParameters defaults;
        qsizetype sliders;
        Colour colour1 = none, colour2 = none;
    } cases[] = {
        {newFx<TFxComic>, "comic", "fxComic", false, {kept, kept, kept, kept, kept, kept}, 0},
        {newFx<TFxCrystallize>, "crystallize", "fxCrystallize", true, {50, 50, 25, kept, kept, kept}, 3},
        {newFx<TFxDampen>, "dampen", "fxDampen", false, {30, 30, kept, kept, kept, kept}, 2},
        {newFx<TFxEdgeDetect>, "edgeDetect", "fxEdgeDetect", true, {17, 50, kept, kept, kept, kept}, 2, {1, 1, 1}},
        {newFx<TFxEdgeColor>, "edgeColor", "fxEdgeColor", true, {30, kept, kept, kept, kept, kept}, 1},
        {newFx<TFxGlow>, "glow", "fxGlow", true, {0, 0, kept, kept, kept, kept}, 2},
        {newFx<TFxHexagons>, "hexagons", "fxHexagons", true, {50, 50, 30, kept, kept, kept}, 3},
        {newFx<TFxLithograph>, "lithograph", "fxLithograph", true, {50, 50, 25, 28, 50, kept}, 5},
        {newFx<TFxPencil>,
         "pencil",
         "fxPencil",
         true,
         {39.5f, 0, kept, kept, kept, kept},
         2,
         {1, 1, 1},
         {grey50, grey50, grey50}},
        {newFx<TFxPhotoPaper>, "photoPaper", "fxPhotoPaper", false, {50, kept, kept, kept, kept, kept}, 1},
        {newFx<TFxQuickSilver>, "quickSilver", "fxQuickSilver", false, {50, 50, kept, kept, kept, kept}, 2},
        {newFx<TFxQuickGold>, "quickGold", "fxQuickGold", false, {50, 50, kept, kept, kept, kept}, 2},
        {newFx<TFxFunky>, "funky", "fxFunky", false, {50, 50, kept, kept, kept, kept}, 2},
        {newFx<TFxPixellate>, "pixellate", "fxPixellate", false, {50, 50, 0, kept, kept, kept}, 3},
        // Spelled so: the word is stored in documents.
        {newFx<TFxCIPixellate>, "ciPpixellate", "fxCIPixellate", true, {50, 50, 30, kept, kept, kept}, 3},
        {newFx<TFxPointillize>, "pointillize", "fxPointillize", true, {50, 50, 30, kept, kept, kept}, 3},
        {newFx<TFxWoodCut>, "woodCut", "fxWoodCut", true, {20, kept, kept, kept, kept, kept}, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto fx = c.make();
        const std::string name = c.product.toStdString();
        EXPECT_EQ(fx->myProductname, c.product);
        EXPECT_EQ(fx->isSizeDependent, c.sizeDependent) << name;
        EXPECT_EQ(fx->nibName(), c.nib);
        // Overwriting all six parameters first shows which of them resetFX really sets. For the
        // comic effect, which has no sliders, all six must still read 33 afterwards.
        setParameters(*fx, {kept, kept, kept, kept, kept, kept});
        fx->resetFX();
        EXPECT_EQ(parametersOf(*fx), c.defaults) << name;
        const FxPanelRow* row = fxPanelRow(c.nib);
        ASSERT_TRUE(row) << name;
        EXPECT_EQ(row->sliderLabels.size(), c.sliders) << name;
        // An effect without parameters has no first slider either, so the pointer must be null
        // exactly when the table says 0.
        EXPECT_EQ(bool(fx->slider1), c.sliders > 0) << name;
        // The cast sorts the effects by what they are, not by what the table claims. A row that
        // names a colour for a type without colours therefore fails in the other branch.
        if (auto* coloured = dynamic_cast<TFxGenericColor*>(fx.get())) {
            EXPECT_EQ(colourOf(coloured->color1), c.colour1) << name;
            EXPECT_EQ(colourOf(coloured->color2), c.colour2) << name;
            // An absent second colour means one well on the panel, so edge detection and woodcut
            // have one and the pencil has two.
            EXPECT_EQ(row->colourWells, c.colour2 == none ? 1 : 2) << name;
            ASSERT_TRUE(coloured->color1Well) << name;
            // The well must show the colour the effect uses; the two are separate values and could
            // drift apart after a reset.
            EXPECT_EQ(colourOf(coloured->color1Well->color()), c.colour1) << name;
        } else {
            EXPECT_EQ(c.colour1, none) << name;
        }
    }
}

TEST_F(StylizeFx, EachTypeAppliesItsKernelWithTheMappedParameters)
{
    // All six values differ, so a swapped or skipped parameter changes the kernel call. The last
    // value, 5, is not used by any of the rows.
    const FxParameters values{30, 60, 70, 20, 90, 5};
    const NSColorRef red = NSColor::colorWithDeviceRed(1, 0, 0, 1);
    // The green part of 0.2 makes the three components differ, so a mix-up of their order in the
    // kernel call would show.
    const NSColorRef blue = NSColor::colorWithDeviceRed(0, 0.2, 1, 1);
    // Sets both colours even for effects that use one, and returns the effect as its base type so
    // that it fits the table. The blue on the edge detection effect is there to be ignored: the
    // expected call has zeros in its place.
    auto withColours = [&](std::shared_ptr<TFxGenericColor> fx) -> std::shared_ptr<TFxGeneric> {
        fx->color1 = red;
        fx->color2 = blue;
        return fx;
    };
    struct Case {
        std::shared_ptr<TFxGeneric> fx;
        Kernel kernel;
    } cases[] = {
        {newFx<TFxComic>(), [](CGContext* c) { COMICCTX_COMICFX(c); }},
        {newFx<TFxCrystallize>(), [](CGContext* c) { CRYSTALLIZECTX_CRYSTALLIZEFX(c, 30, 60, 70); }},
        {newFx<TFxDampen>(), [](CGContext* c) { DAMPENCTX_DAMPENFX(c, 30, 60); }},
        // The unused second colour reaches the kernel as black.
        {withColours(newFx<TFxEdgeDetect>()),
         [](CGContext* c) { EDGEDETECTCTX_EDGEDETECTFX(c, false, 30, 60, 1, 0, 0, 0, 0, 0); }},
        {newFx<TFxEdgeColor>(), [](CGContext* c) { EDGECOLORCTX_EDGECOLORFX(c, 30); }},
        {newFx<TFxGlow>(), [](CGContext* c) { GLOWCTX_GLOWFX(c, 30, 60); }},
        {newFx<TFxHexagons>(), [](CGContext* c) { HEXAGONSCTX_HEXAGONSFX(c, 30, 60, 70); }},
        {newFx<TFxLithograph>(), [](CGContext* c) { LITHOGRAPHCTX_LITHOGRAPHFX(c, 30, 60, 70, 20, 90); }},
        // Lines in the second colour, the rest in the first, at a tenth of the threshold.
        {withColours(newFx<TFxPencil>()),
         [](CGContext* c) { EDGEDETECTCTX_EDGEDETECTFX(c, true, 3, 60, 0, 0.2, 1, 1, 0, 0); }},
        {newFx<TFxPhotoPaper>(), [](CGContext* c) { RAINBOWCTX_PHOTOPAPERFX(c, 30); }},
        {newFx<TFxQuickSilver>(), [](CGContext* c) { RAINBOWCTX_QUICKSILVERFX(c, 30, 60); }},
        {newFx<TFxQuickGold>(), [](CGContext* c) { RAINBOWCTX_QUICKGOLDFX(c, 30, 60); }},
        {newFx<TFxFunky>(), [](CGContext* c) { RAINBOWCTX_FUNKYFX(c, 30, 60); }},
        {newFx<TFxPixellate>(), [](CGContext* c) { PIXELLATECTX_PIXELLATEFX(c, 30, 60, 70); }},
        {newFx<TFxCIPixellate>(), [](CGContext* c) { CIPIXELLATECTX_CIPIXELLATEFX(c, 30, 60, 70); }},
        {newFx<TFxPointillize>(), [](CGContext* c) { POINTILLIZECTX_POINTILLIZEFX(c, 30, 60, 70); }},
        {withColours(newFx<TFxWoodCut>()), [](CGContext* c) { WOODCUTCTX_WOODCUTFX(c, 30, true, 1, 0, 0, 1); }},
    };
    for (Case& c : cases) {
        const std::string name = c.fx->myProductname.toStdString();
        // Parameters are set right before the run. The colours were already set when the table was
        // built, so this step must not disturb them.
        setParameters(*c.fx, values);
        const QImage applied = after([&](CGContext* ctx) { c.fx->applyFxToContext(ctx); });
        EXPECT_EQ(maxChannelDifference(applied, after(c.kernel)), 0) << name;
        // Rules out that effect and kernel agree merely because both left the picture as it was.
        EXPECT_GT(maxChannelDifference(applied, picture()), 0) << name;
        c.fx->applyFxToContext(nullptr);
    }
}

TEST_F(StylizeFx, NewGlowAsksTheBloomForNothing)
{
    // No parameter is set here, so both zeros must come from the defaults of a new effect. There
    // is no check that the picture changes, as a bloom with zero radius and intensity is not
    // expected to show.
    auto glow = newFx<TFxGlow>();
    const QImage applied = after([&](CGContext* c) { glow->applyFxToContext(c); });
    const QImage expected = after([](CGContext* c) {
        applyCoreImageFilter(c, "CIBloom", {{"inputRadius", 0.0}, {"inputIntensity", 0.0}});
    });
    EXPECT_EQ(maxChannelDifference(applied, expected), 0);
}

// The step is summed over the channels: from 255 to 252 it is 3 · 3 = 9 and stays below 10.07,
// from 255 to 251 it is 12 and makes a line. A change of 11 in red alone is enough as well. The
// line falls on the left pixel of the step, and pixels that are no line become white whatever
// their own colour was, as 252 and (21, 20, 30) do.
TEST_F(StylizeFx, NewPencilDrawsDarkGreyLinesOnWhitePaper)
{
    // Threshold 39.5 · 0.255 = 10.07 on the summed step to the right and lower neighbours.
    const QRgb white = qRgb(255, 255, 255), grey = qRgb(50, 50, 50);
    struct Case {
        const char* name;
        std::vector<QRgb> in, out;
    } cases[] = {
        {"flat white", {white, white, white}, {white, white, white}},
        {"step of 9 stays paper", {white, qRgb(252, 252, 252)}, {white, white}},
        {"step of 12 is a line", {white, qRgb(251, 251, 251), qRgb(251, 251, 251)}, {grey, white, white}},
        {"step of 11 in one channel", {qRgb(10, 20, 30), qRgb(21, 20, 30)}, {grey, white}},
    };
    for (const Case& c : cases) {
        auto pencil = newFx<TFxPencil>();
        EXPECT_EQ(afterRow(*pencil, c.in), c.out) << c.name;
    }
}

// A red step of 50 exceeds 43.35, so the left pixel is mixed: (255 + 100) / 2 = 177.5 → 177, (255
// + 50) / 2 = 152.5 → 152 and 255 / 2 = 127.5 → 127. A step of 43 stays just below. Unlike the
// pencil, pixels that are no edge keep their own colour, as the right pixel does in both rows.
TEST_F(StylizeFx, NewEdgeDetectMixesWhiteIntoEdgesOnly)
{
    // Threshold 17 · 2.55 = 43.35; edges take trunc(255 · 0.5 + own · 0.5).
    struct Case {
        const char* name;
        std::vector<QRgb> in, out;
    } cases[] = {
        {"step of 50", {qRgb(100, 50, 0), qRgb(150, 50, 0)}, {qRgb(177, 152, 127), qRgb(150, 50, 0)}},
        {"step of 43 stays", {qRgb(100, 50, 0), qRgb(143, 50, 0)}, {qRgb(100, 50, 0), qRgb(143, 50, 0)}},
    };
    for (const Case& c : cases) {
        auto edges = newFx<TFxEdgeDetect>();
        EXPECT_EQ(afterRow(*edges, c.in), c.out) << c.name;
    }
}

TEST_F(StylizeFx, ResettingTheWoodCutShowsBlackAgain)
{
    auto woodCut = newFx<TFxWoodCut>();
    woodCut->color1 = NSColor::colorWithDeviceRed(1, 0.5, 0, 1);
    // Effect and well are changed separately, so that the reset has to put both back and not just
    // the one.
    woodCut->color1Well->setColor(woodCut->color1);
    // The recorder is created after the colour was changed, so what it counts comes from the
    // reset. One notification is expected although several values are restored.
    FxChangeRecorder changes;
    woodCut->resetFX();
    EXPECT_EQ(colourOf(woodCut->color1), (Colour{0, 0, 0}));
    EXPECT_EQ(colourOf(woodCut->color1Well->color()), (Colour{0, 0, 0}));
    EXPECT_EQ(changes.posted.size(), 1);
}

TEST_F(StylizeFx, PencilComesBackFromTheArchiveWithItsColours)
{
    auto pencil = newFx<TFxPencil>();
    setParameters(*pencil, {12.5f, 80, 0, 0, 0, 0});
    // Quarters and halves are exact in binary, even in single precision, so the strict comparison
    // after decoding is fair. The first colour keeps its default white and must come through the
    // archive too.
    pencil->color2 = NSColor::colorWithDeviceRed(0.25, 0.5, 0.75, 1);
    auto decoded = roundTripFx<TFxPencil>(pencil);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(parametersOf(*decoded), (FxParameters{12.5f, 80, 0, 0, 0, 0}));
    EXPECT_EQ(colourOf(decoded->color1), (Colour{1, 1, 1}));
    EXPECT_EQ(colourOf(decoded->color2), (Colour{0.25, 0.5, 0.75}));
    EXPECT_TRUE(decoded->isSizeDependent);
    EXPECT_TRUE(alerts().shown.isEmpty()) << "the type names its interface file";
    // The remaining types are covered by name: each must be in the table that the decoder is
    // given.
    for (const char* name :
         {"TFxComic", "TFxCrystallize", "TFxDampen", "TFxEdgeDetect", "TFxEdgeColor", "TFxGlow", "TFxHexagons",
          "TFxLithograph", "TFxPencil", "TFxPhotoPaper", "TFxQuickSilver", "TFxQuickGold", "TFxFunky", "TFxPixellate",
          "TFxCIPixellate", "TFxPointillize", "TFxWoodCut"})
        EXPECT_TRUE(fxArchiveClasses().contains(QString::fromLatin1(name))) << name;
    // The pencil shows that a true flag comes back; this effect covers the false side, so a
    // decoder that set the flag for all types would fail.
    auto dampen = roundTripFx<TFxDampen>(newFx<TFxDampen>());
    ASSERT_TRUE(dampen);
    EXPECT_FALSE(dampen->isSizeDependent);
}
