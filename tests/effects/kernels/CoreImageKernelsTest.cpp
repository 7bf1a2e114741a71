/*
 * Runs the Core Image effect kernels, and the applyCoreImageFilter call beneath them, on small
 * synthetic pictures and judges the result mostly by the largest channel difference from an
 * expected picture. Lambdas bind a kernel to fixed settings, so that one loop can send a whole
 * table of them through imageAfterKernel. The later tests build bitmap contexts themselves,
 * because they also check which memory the result ends up in, the caller's or the context's own.
 * Two of them replace registered filters through setCoreImageFilterStandIns; that setting outlasts
 * the call, so they must clear it with an empty table before they end.
 */
#include "effects/kernels/CIpixellateCtx.h"
#include "effects/kernels/bendCtx.h"
#include "effects/kernels/bumpCtx.h"
#include "effects/kernels/coreImageKernel.h"
#include "effects/kernels/crystallizeCtx.h"
#include "effects/kernels/dampenCtx.h"
#include "effects/kernels/displaceCtx.h"
#include "effects/kernels/edgeColorCtx.h"
#include "effects/kernels/glowCtx.h"
#include "effects/kernels/hexagonsCtx.h"
#include "effects/kernels/holeCtx.h"
#include "effects/kernels/kaleidoscopeCtx.h"
#include "effects/kernels/linearBumpCtx.h"
#include "effects/kernels/lithographCtx.h"
#include "effects/kernels/opArtCtx.h"
#include "effects/kernels/pinchCtx.h"
#include "effects/kernels/pointillizeCtx.h"
#include "effects/kernels/splashCtx.h"
#include "effects/kernels/twirlCtx.h"
#include "effects/kernels/vortexCtx.h"
#include "effects/kernels/woodCutCtx.h"
#include "platform/coreimage/CIFilterRegistry.h"
#include "platform/coreimage/CIImage.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <optional>

using namespace testsupport;

namespace {

using Kernel = std::function<void(CGContext*)>;

// Pairs a label for failure messages with settings strong enough to change the 64 × 64 picture,
// which the test looping over this table demands. An entry added with a neutral setting would fail
// there.
const std::vector<std::pair<const char*, Kernel>>& allKernels()
{
    // As a function-local static the table is built on the first call, and the returned reference
    // stays valid for the rest of the run.
    static const std::vector<std::pair<const char*, Kernel>> kernels{
        {"crystallize", [](CGContext* c) { CRYSTALLIZECTX_CRYSTALLIZEFX(c, 50, 50, 20); }},
        {"dampen", [](CGContext* c) { DAMPENCTX_DAMPENFX(c, 20, 50); }},
        {"edge colour", [](CGContext* c) { EDGECOLORCTX_EDGECOLORFX(c, 20); }},
        {"glow", [](CGContext* c) { GLOWCTX_GLOWFX(c, 5, 50); }},
        {"hexagons", [](CGContext* c) { HEXAGONSCTX_HEXAGONSFX(c, 50, 50, 30); }},
        {"lithograph", [](CGContext* c) { LITHOGRAPHCTX_LITHOGRAPHFX(c, 50, 50, 100, 5, 50); }},
        {"pixellate", [](CGContext* c) { CIPIXELLATECTX_CIPIXELLATEFX(c, 50, 50, 3); }},
        {"pointillize", [](CGContext* c) { POINTILLIZECTX_POINTILLIZEFX(c, 50, 50, 20); }},
        {"wood cut", [](CGContext* c) { WOODCUTCTX_WOODCUTFX(c, 15, true, 0, 0, 0, 1); }},
        {"bend", [](CGContext* c) { BENDCTX_BENDFX(c, 50, 50, 10, 0); }},
        {"bump", [](CGContext* c) { BUMPCTX_BUMPFX(c, 50, 50, 50, 80); }},
        {"hole", [](CGContext* c) { HOLECTX_HOLEFX(c, true, 50, 50, 20, 0, 0, 0, 1); }},
        {"linear bump", [](CGContext* c) { LINEARBUMPCTX_LINEARBUMPFX(c, 50, 50, 30, 80, 10); }},
        {"pinch", [](CGContext* c) { PINCHCTX_PINCHFX(c, 50, 50, 50, 50); }},
        {"splash", [](CGContext* c) { SPLASHCTX_SPLASHFX(c, 50, 50, 20); }},
        {"twirl", [](CGContext* c) { TWIRLCTX_TWIRLFX(c, 50, 50, 50, 80); }},
        {"vortex", [](CGContext* c) { VORTEXCTX_VORTEXFX(c, 50, 50, 50, 60); }},
        {"kaleidoscope", [](CGContext* c) { KALEIDOSCOPECTX_KALEIDOSCOPEFX(c, 50, 50, 10, 0); }},
        {"op art", [](CGContext* c) { OPARTCTX_OPARTFX(c, 50, 50, 0, 10); }},
        {"displace",
         [](CGContext* c) {
             // The displacement map is a 16 × 16 gradient flipped left to right. It is made inside
             // the lambda, so the call with a nil context also arrives with a valid map and the
             // context is the one thing missing.
             DISPLACECTX_DISPLACEFX(c, CGImageCreateWithQImage(gradientImage(16, 16).mirrored(true, false)), 50);
         }},
    };
    return kernels;
}

} // namespace

// The nil call has no result to compare and passes by returning. The second check needs a
// difference above 0, so a kernel that quietly did nothing is reported under its label.
TEST(CoreImageKernels, EveryKernelIgnoresANilContextAndChangesAPicture)
{
    // Large enough for op art's 15-fold tiles to sample inside it.
    const QImage picture = distinctPicture(64, 64);
    for (const auto& [name, kernel] : allKernels()) {
        kernel(nullptr);
        EXPECT_GT(maxChannelDifference(testsupport::imageAfterKernel(kernel, picture), picture), 0) << name;
    }
}

// Pins the neutral point of the sliders, which is not the same for all kernels: 50 for bump,
// linear bump and vortex, 0 for pinch, glow, dampen and splash. In the bump case the other
// arguments stay at 50, 50 and 80, so the last one alone has to cancel the effect. The comparison
// is exact, which means that even a rounding error of one level on the way through the filter
// would fail.
TEST(CoreImageKernels, SliderPositionsThatMeanNoChange)
{
    // Each of these turns into an identity input (scale 0, angle 0, pixel size 1, intensity 0).
    const QImage picture = distinctPicture();
    const std::pair<const char*, Kernel> cases[] = {
        {"bump at d 50", [](CGContext* c) { BUMPCTX_BUMPFX(c, 50, 50, 80, 50); }},
        {"linear bump at d 50", [](CGContext* c) { LINEARBUMPCTX_LINEARBUMPFX(c, 50, 50, 80, 50, 30); }},
        {"vortex at d 50", [](CGContext* c) { VORTEXCTX_VORTEXFX(c, 50, 50, 80, 50); }},
        {"pinch at d 0", [](CGContext* c) { PINCHCTX_PINCHFX(c, 50, 50, 80, 0); }},
        {"pixellate at c 0", [](CGContext* c) { CIPIXELLATECTX_CIPIXELLATEFX(c, 0, 0, 0); }},
        {"glow at b 0", [](CGContext* c) { GLOWCTX_GLOWFX(c, 60, 0); }},
        {"dampen at b 0", [](CGContext* c) { DAMPENCTX_DAMPENFX(c, 60, 0); }},
        {"splash at c 0", [](CGContext* c) { SPLASHCTX_SPLASHFX(c, 50, 50, 0); }},
        {"op art through a flat picture", [](CGContext* c) { OPARTCTX_OPARTFX(c, 50, 50, 100, 30); }},
    };
    for (const auto& [name, kernel] : cases) {
        // The op art settings are not neutral in themselves. On a picture of one colour the
        // samples are equal wherever they are taken from, so the output must still match. The
        // choice goes by the start of the label, so renaming that case would run it on the
        // detailed picture.
        const QImage& input = std::string(name).starts_with("op art") ? solidImage(16, 16, qRgb(9, 99, 199)) : picture;
        EXPECT_EQ(maxChannelDifference(testsupport::imageAfterKernel(kernel, input), input), 0) << name;
    }
    // The twirl's midpoint still turns (−0.18 rad).
    EXPECT_GT(
        maxChannelDifference(
            testsupport::imageAfterKernel([](CGContext* c) { TWIRLCTX_TWIRLFX(c, 50, 50, 80, 50); }, picture), picture),
        0);
}

TEST(CoreImageKernels, FrameFollowsTheWidth)
{
    struct Case {
        int w, h;
        double scale;
    } cases[] = {{1000, 500, 707.1068}, {500, 1000, 353.5534}, {7, 5, 4.9497}};
    for (const Case& c : cases) {
        CGContextRef context = contextWithImage(solidImage(c.w, c.h, 0));
        const CIKernelFrame frame(context);
        // The expected values are rounded to four decimals (7 / √2 = 4.94975 is written 4.9497),
        // hence the tolerance.
        EXPECT_NEAR(frame.lengthScale, c.scale, 1e-4) << c.w << "x" << c.h;
        // Centre positions are percentages of the context's sides: 50 gives half the width and 25
        // a quarter of the height, so 1000 × 500 yields (500, 125). std::get throws if the frame
        // hands back another kind of input than a vector.
        const CIVector centre = std::get<CIVector>(frame.centre(50, 25));
        EXPECT_DOUBLE_EQ(centre.x, c.w / 2.0);
        EXPECT_DOUBLE_EQ(centre.y, c.h / 4.0);
    }
    // A frame can be built without a context; its scale is then 0, so lengths derived from it
    // collapse to 0.
    EXPECT_EQ(CIKernelFrame(nullptr).lengthScale, 0);
}

// The erase and the filter are separate steps, and a filter name that is not registered cancels
// just the second. Without an erase colour the picture survives; with one the bitmap is left
// filled with that colour.
TEST(CoreImageKernels, UnknownFilterLeavesTheBitmapButAnEraseHasHappened)
{
    const QImage picture = gradientImage(16, 16);
    const Kernel unknown = [](CGContext* c) { applyCoreImageFilter(c, "CINoSuchFilter", {{"inputRadius", 3.0}}); };
    EXPECT_EQ(maxChannelDifference(testsupport::imageAfterKernel(unknown, picture), picture), 0);
    // Opaque green with no inputs: the whole bitmap must turn green although no filter output is
    // drawn over it.
    const Kernel erased = [](CGContext* c) { applyCoreImageFilter(c, "CINoSuchFilter", {}, CIColor{0, 1, 0, 1}); };
    EXPECT_EQ(maxChannelDifference(testsupport::imageAfterKernel(erased, picture), solidImage(16, 16, qRgb(0, 255, 0))),
              0);
}

// Neither the filter runs nor the erase colour is laid down.
TEST(CoreImageKernels, AnInputThatIsNotFiniteLeavesThePictureAsItWas)
{
    const QImage picture = gradientImage(16, 16);
    // Captured by value in the lambdas below, so the cases do not depend on these locals by
    // reference.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, Kernel> cases[]{
        {"NaN radius",
         [=](CGContext* c) {
             applyCoreImageFilter(c, "CIGaussianBlur", {{"inputRadius", nan}});
         }},
        {"radius beyond a float",
         [](CGContext* c) {
             // 1e39 is finite as a double but above the largest float, about 3.4e38. A finiteness
             // check made on the double alone would let it through and it would become infinite on
             // conversion.
             applyCoreImageFilter(c, "CIGaussianBlur", {{"inputRadius", 1e39}});
         }},
        {"endless centre",
         [=](CGContext* c) {
             // One bad component is enough: y is an ordinary 3, yet the whole vector has to be
             // refused.
             applyCoreImageFilter(c, "CITwirlDistortion", {{"inputCenter", CIVector{inf, 3}}});
         }},
        {"erase variant", [=](CGContext* c) { HOLECTX_HOLEFX(c, true, 50, 50, float(-inf), 0, 0, 1, 1); }},
        {"erase colour",
         [=](CGContext* c) {
             // The erase colour is checked along with the inputs. There is no bad filter input
             // here, so the NaN green alone must stop both the fill and the blur.
             applyCoreImageFilter(c, "CIGaussianBlur", {}, CIColor{0, nan, 0, 1});
         }},
        {"halftone angle",
         [=](CGContext* c) {
             // Same rule for an angle, on a filter of another family; the inputs not named here
             // are left out of the call.
             applyCoreImageFilter(c, "CIDotScreen", {{"inputAngle", nan}});
         }},
    };
    // The hole case asks for an erase as well, so a refusal that came after the fill would show up
    // as blue pixels.
    for (const auto& [what, kernel] : cases)
        EXPECT_EQ(maxChannelDifference(imageAfterKernel(kernel, picture), picture), 0) << what;
}

// The erase flag decides what shows through where the filter's output is transparent: the erase
// colour when it is set, the old pixels when it is not. Both hole calls pass the same blue and
// differ in the flag alone.
TEST(CoreImageKernels, EraseVariantsShowTheColourWhereTheResultIsEmpty)
{
    const QImage picture = gradientImage(16, 16);
    const QImage blue = solidImage(16, 16, qRgb(0, 0, 255));
    // Wood cut of radius 0 draws nothing over the erase colour.
    EXPECT_EQ(maxChannelDifference(testsupport::imageAfterKernel(
                                       [](CGContext* c) { WOODCUTCTX_WOODCUTFX(c, 0, true, 0, 0, 1, 1); }, picture),
                                   blue),
              0);
    // The hole (radius S/2 ≈ 5.7 px at the centre) shows blue inside and the picture far outside.
    const QImage hole =
        testsupport::imageAfterKernel([](CGContext* c) { HOLECTX_HOLEFX(c, true, 50, 50, 50, 0, 0, 1, 1); }, picture);
    // The width 16 gives S = 16 / √2 ≈ 11.3, and 50 percent of that is the radius 5.66. Pixel (8,
    // 8) touches the centre, while the middle of pixel (0, 0) is 7.5 × √2 ≈ 10.6 px away and so
    // outside the hole.
    EXPECT_EQ(hole.pixel(8, 8), qRgb(0, 0, 255));
    EXPECT_NE(hole.pixel(0, 0), qRgb(0, 0, 255));
    // Without the flag nothing is filled and the hole keeps the old pixels.
    const QImage kept =
        testsupport::imageAfterKernel([](CGContext* c) { HOLECTX_HOLEFX(c, false, 50, 50, 50, 0, 0, 1, 1); }, picture);
    EXPECT_EQ(kept.pixel(8, 8), picture.pixel(8, 8));
}

// A failure in the middle of drawing must undo the bands already drawn, keep the context on the
// same memory and not let the exception escape. This is tried over the caller's pixels and over
// the context's own, each with and without an erase, since the erase changes pixels before the
// first band.
TEST(CoreImageKernels, RenderThatRunsOutOfMemoryPartWayLeavesThePictureInItsOwnMemory)
{
    // The first band drawn is flat red; every later one runs out of memory.
    std::atomic<int> renders = 0;
    setCoreImageFilterStandIns(
        {{"CIMotionBlur", {{}, [&renders](const CIFilterInputs& in) {
                               const CIImageRef input = in.image("inputImage");
                               return std::make_shared<CIImage>(input->extent(), [&renders](QRect area) {
                                   // The post-increment lets the first call through (0 > 0 is
                                   // false) and makes the second and later ones throw. The counter
                                   // must be set back to 0 before each run, or the failure would
                                   // already hit the first band.
                                   if (renders++ > 0)
                                       throw std::bad_alloc();
                                   // The bitmap covers exactly the area asked for. Opaque red is
                                   // far from the test picture, so a band that was not undone is
                                   // easy to detect.
                                   CIBitmap red(area);
                                   for (int j = 0; j < area.height(); ++j)
                                       std::fill_n(red.row(j), area.width(), CIPixel{1, 0, 0, 1});
                                   return red;
                               });
                           }}}});
    // Wide and short, so that the context draws several bands.
    const QImage picture = distinctPicture(4096, 64);
    struct Case {
        const char* name;
        std::optional<CIColor> erase;
    } cases[] = {{"plain", std::nullopt}, {"erase variant", CIColor{0, 1, 0, 1}}};
    for (const Case& c : cases) {
        renders = 0;
        // The caller's memory, as a context over pixels it holds.
        QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // bits() detaches, so writing through this pointer cannot touch picture, which serves as
        // the reference below. The context does not own this memory; pixels has to stay alive and
        // unshared while it is in use.
        CGContextRef context = CGBitmapContextCreate(
            pixels.bits(), std::size_t(pixels.width()), std::size_t(pixels.height()), 8,
            std::size_t(pixels.bytesPerLine()), CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
        applyCoreImageFilter(context, "CIMotionBlur", {}, c.erase);
        // Two renders mean that one band succeeded before the next one failed. With a single
        // render nothing would have thrown and the checks below would prove nothing about
        // recovery.
        EXPECT_GE(renders.load(), 2) << c.name;
        // The context must still point at the caller's buffer, not at a replacement the caller
        // would never see.
        EXPECT_EQ(CGBitmapContextGetQImage(context)->constBits(), pixels.constBits()) << c.name;
        EXPECT_EQ(maxChannelDifference(pixels, picture), 0) << c.name;

        // The context's own memory, which the render reads while it draws into fresh pixels.
        renders = 0;
        CGContextRef own = contextWithImage(picture);
        // constBits() is used because bits() could detach the image and move the very address
        // being recorded.
        const uchar* const memory = CGBitmapContextGetQImage(own)->constBits();
        applyCoreImageFilter(own, "CIMotionBlur", {}, c.erase);
        EXPECT_GE(renders.load(), 2) << c.name;
        const QImage* after = CGBitmapContextGetQImage(own);
        EXPECT_EQ(after->constBits(), memory) << c.name;
        // A leftover second reference to the image data would make the next non-const access copy
        // it, and the address just checked would then change.
        EXPECT_TRUE(after->isDetached()) << c.name << ": a later write would copy the picture";
        EXPECT_EQ(maxChannelDifference(*after, picture), 0) << c.name;
    }
    setCoreImageFilterStandIns({});
}

// The same blur runs on a context with its own memory and on one over the caller's, and both must
// give identical pixels. It is done in colour and in grey, as the two formats differ in bytes per
// pixel and in having alpha.
TEST(CoreImageKernels, FilteringIntoFreshPixelsGivesWhatFilteringInPlaceGives)
{
    // The blur covers the border only partly, so there the result lies over the old picture.
    struct Case {
        QImage::Format format;
        CGColorSpaceRef space;
        CGBitmapInfo info;
    } cases[] = {{QImage::Format_ARGB32_Premultiplied, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst},
                 {QImage::Format_Grayscale8, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone}};
    for (const Case& c : cases) {
        const QImage picture = distinctPicture(40, 30).convertToFormat(c.format);
        const auto width = std::size_t(picture.width()), height = std::size_t(picture.height());
        CGContextRef own = CGBitmapContextCreate(nullptr, width, height, 8, 0, c.space, c.info);
        QImage& ownPixels = *CGBitmapContextGetQImage(own);
        // Copying row by row keeps each row at its own start even if the context's rows are spaced
        // differently from the picture's.
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(ownPixels.scanLine(y), picture.constScanLine(y), std::size_t(picture.bytesPerLine()));
        QImage callers = picture.copy();
        CGContextRef inPlace = CGBitmapContextCreate(callers.bits(), width, height, 8,
                                                     std::size_t(callers.bytesPerLine()), c.space, c.info);
        for (CGContext* context : {own.get(), inPlace.get()})
            applyCoreImageFilter(context, "CIGaussianBlur", {{"inputRadius", 4.0}});
        // Guards against both contexts agreeing merely because neither was filtered.
        EXPECT_GT(maxChannelDifference(callers, picture), 0) << c.format;
        EXPECT_EQ(maxChannelDifference(*CGBitmapContextGetQImage(own), callers), 0) << c.format;
    }
}

namespace {

// A context over a copy of the picture in the picture's own format, in memory
// of its own or in the caller's (pixels, which must outlive it).
CGContextRef contextOver(const QImage& picture, QImage& pixels, bool callersMemory)
{
    // Everything except Grayscale8 is treated as 32-bit premultiplied colour, and the bytes are
    // copied unconverted, so other layouts must be converted before the call.
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    const auto width = std::size_t(picture.width()), height = std::size_t(picture.height());
    const CGColorSpaceRef space = grey ? CGColorSpaceCreateDeviceGray() : CGColorSpaceCreateDeviceRGB();
    const CGBitmapInfo info = grey ? kCGImageAlphaNone : kCGImageAlphaPremultipliedFirst;
    // A deep copy, so filtering never alters the reference picture. It is filled in both modes but
    // backs the context only when callersMemory is set.
    pixels = picture.copy();
    if (callersMemory)
        return CGBitmapContextCreate(pixels.bits(), width, height, 8, std::size_t(pixels.bytesPerLine()), space, info);
    CGContextRef context = CGBitmapContextCreate(nullptr, width, height, 8, 0, space, info);
    QImage& own = *CGBitmapContextGetQImage(context);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(own.scanLine(y), picture.constScanLine(y), std::size_t(picture.bytesPerLine()));
    return context;
}

// The filter as registered, its output behind a plain renderer, which the context can only draw band by band.
CIFilterDefinition drawnInBands(const QString& name)
{
    CIFilterDefinition definition = CIFilterRegistry().at(name);
    // The capture copies the original output function before the member is overwritten; the new
    // lambda can then call it without calling itself.
    definition.output = [output = definition.output](const CIFilterInputs& in) -> CIImageRef {
        const CIImageRef image = output(in);
        if (!image)
            return nullptr;
        // The wrapper holds the original image and passes on its extent and reach, so only the way
        // it is drawn changes. The new object is a renderer callback, which hides the colour
        // matrix behind it.
        return std::make_shared<CIImage>(
            image->extent(), [image](QRect area) { return image->render(area); }, image->reach());
    };
    return definition;
}

} // namespace

// Compares two routes over 7 filter settings, 5 pictures and 3 kinds of context, 105 combinations,
// with no tolerance. The settings include extremes that push channels past both ends of the range,
// where a difference in clamping would show.
TEST(CoreImageKernels, MatrixFiltersOverAPictureGiveThePixelsOfTheBandRoute)
{
    // A colour matrix runs from the picture's rows straight into the bitmap's; drawn band by band the same output
    // gives the same pixels, into the context's own memory, the caller's and after the erase.
    struct Filter {
        const char* name;
        std::vector<CIKernelInput> inputs;
    } filters[] = {
        {"CIColorControls", {}},
        {"CIColorControls", {{"inputSaturation", 0.0}, {"inputBrightness", -1.0}, {"inputContrast", 4.0}}},
        {"CIColorControls", {{"inputSaturation", 2.0}, {"inputBrightness", 1.0}, {"inputContrast", 0.25}}},
        {"CIColorControls", {{"inputSaturation", 2.0}, {"inputBrightness", 0.1}, {"inputContrast", 4.0}}},
        {"CISepiaTone", {{"inputIntensity", 1.0}}},
        {"CIHueAdjust", {{"inputAngle", 6.28}}},
        {"CIFalseColor", {}},
    };
    // Widths off the run of grey pixels kept in the cache, a height off the band's, translucent pixels down to 1 x 1.
    const QImage pictures[] = {distinctPicture(131, 45), gradientImage(47, 33),
                               gradientImage(131, 33).convertToFormat(QImage::Format_Grayscale8),
                               solidImage(1, 1, qRgba(120, 60, 30, 200)), distinctPicture(2000, 45)};
    struct Kind {
        const char* name;
        bool callersMemory;
        std::optional<CIColor> erase;
    } kinds[] = {{"own memory", false, std::nullopt},
                 {"caller's memory", true, std::nullopt},
                 {"erase", false, CIColor{0, 1, 0, 0.5}}};
    for (const Filter& f : filters)
        for (const QImage& picture : pictures)
            for (const Kind& kind : kinds) {
                // Builds a new context for each run, so the second route does not start from
                // filtered pixels. The deep copy is needed because the context and pixels both end
                // with the lambda.
                const auto filtered = [&] {
                    QImage pixels;
                    CGContextRef context = contextOver(picture, pixels, kind.callersMemory);
                    applyCoreImageFilter(context, f.name, f.inputs, kind.erase);
                    return CGBitmapContextGetQImage(context)->copy();
                };
                const QImage direct = filtered();
                setCoreImageFilterStandIns({{f.name, drawnInBands(f.name)}});
                const QImage banded = filtered();
                setCoreImageFilterStandIns({});
                EXPECT_EQ(maxChannelDifference(direct, banded), 0)
                    << f.name << " on a " << picture.width() << " x " << picture.height()
                    << (picture.format() == QImage::Format_Grayscale8 ? " grey" : "") << " picture, " << kind.name;
            }
}
