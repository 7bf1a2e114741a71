/*
 * Runs image filters on small pictures and compares single pixels or whole images with results
 * known in advance. A QImage goes into a bitmap context and becomes a CIImage; a filter found by
 * name gets its defaults, then its inputs, and a CIContext draws its output into a bitmap that is
 * read back. The shared helper draws over the picture itself, so pixels the output leaves
 * uncovered show the original; tests that must see those gaps draw over a transparent bitmap
 * instead. Expected brightness is worked out in linear light and encoded last, because the filters
 * average there. Rows count from the bottom in some checks and from the top in others, depending
 * on the accessor.
 */
#include "platform/coreimage/CIBlur.h"
#include "platform/coreimage/CIColorSpace.h"
#include "platform/coreimage/CIContext.h"
#include "platform/coreimage/CIFilter.h"
#include "platform/coreimage/CIFilterRegistry.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <optional>
#include <set>

using namespace testsupport;

namespace {

// The picture after the filter's output is drawn over it, as the kernels do.
QImage filtered(const QImage& picture, const QString& name, const CIValueMap& inputs)
{
    // The same context supplies the input image and receives the output, so a filter that yields
    // no image leaves the picture unchanged.
    CGContextRef context = contextWithImage(picture);
    const auto filter = CIFilter::filterWithName(name);
    EXPECT_TRUE(filter) << name.toStdString();
    if (filter) {
        // Defaults go in first: they would otherwise overwrite the inputs set below. A key missing
        // from the map keeps its default.
        filter->setDefaults();
        filter->setValue(CIImage::imageWithCGImage(CGBitmapContextCreateImage(context)), "inputImage");
        for (const auto& [key, value] : inputs)
            filter->setValue(value, key);
        CIContext::contextWithCGContext(context)->drawImage(filter->outputImage(), CGPointMake(0, 0),
                                                            CGRectMake(0, 0, picture.width(), picture.height()));
    }
    // The copy owns its pixels, so the result does not depend on the context's bitmap.
    return CGBitmapContextGetQImage(context)->copy();
}

// The pixel at column x, row y counted from the bottom.
QRgb at(const QImage& image, int x, int yUp) { return image.pixel(x, image.height() - 1 - yUp); }

CIValue vec(double x, double y) { return CIVector{x, y, 0, 0}; }

// Rounds to the nearest level, halves upwards: linear 0.5 encodes to 188, not 128.
int encodedFromLinear(double c) { return int(std::floor(255 * CIEncodeComponent(float(c)) + 0.5)); }

} // namespace

TEST(CoreImage, RoundTripThroughTheWorkingSpaceIsLossless)
{
    // Every level under every alpha of the gradient comes back as it went in.
    const QImage picture = gradientImage();
    // Starting from a fully transparent bitmap means that whatever is read back was put there by
    // the draw.
    CGContextRef context = contextWithImage(solidImage(picture.width(), picture.height(), 0));
    const CIImageRef image = CIImage::imageWithCGImage(CGImageCreateWithQImage(picture));
    CIContext::contextWithCGContext(context)->drawImage(image, CGPointMake(0, 0), image->extent());
    EXPECT_EQ(maxChannelDifference(*CGBitmapContextGetQImage(context), picture), 0);
    // Repeats the check on the two conversion functions alone, so a failure here points at the
    // curve and not at the drawing.
    for (int level = 0; level < 256; ++level)
        ASSERT_EQ(encodedFromLinear(CIDecodeComponent(float(level) / 255)), level) << level;
}

TEST(CoreImage, DrawingReplacesWhatTheOutputCoversAndKeepsTheRest)
{
    // A 3 × 1 output at (1, 1) on a white 4 × 3 bitmap: opaque black, half-transparent black that
    // covers its pixel, and half-transparent black that covers half of it.
    CIBitmap pixels(QRect(0, 0, 3, 1));
    // The four values already include the coverage. Alpha 0.5 at coverage 1 is a half-transparent
    // pixel; alpha 0.5 at coverage 0.5 is an opaque one that fills half its square.
    pixels(0, 0) = {0, 0, 0, 1};
    pixels(1, 0) = {0, 0, 0, 0.5f};
    pixels(2, 0) = {0, 0, 0, 0.5f};
    // One entry per pixel, in the order of the row. It decides how much of the old bitmap
    // survives: the result is pixel + old · (1 − coverage).
    pixels.coveragePlane() = {1, 1, 0.5f};
    CGContextRef context = contextWithImage(solidImage(4, 3, qRgb(255, 255, 255)));
    CIContext::contextWithCGContext(context)->drawImage(CIImage::imageWithBitmap(std::move(pixels)), CGPointMake(1, 1),
                                                        CGRectMake(0, 0, 3, 1));
    const QImage& out = *CGBitmapContextGetQImage(context);
    EXPECT_EQ(at(out, 1, 1), qRgb(0, 0, 0));
    // Coverage 1 removes the white completely, so the bitmap itself turns translucent: alpha 0.5 ·
    // 255 = 127.5, rounded to 128. Ordinary source-over drawing would have kept it opaque.
    EXPECT_EQ(at(out, 2, 1), qRgba(0, 0, 0, 128));
    // Alpha follows the same sum, 128 + 255 · 127 / 255 = 255, so the pixel stays opaque.
    EXPECT_EQ(at(out, 3, 1), qRgb(127, 127, 127)); // 0 + 255 · (255 − 128) / 255
    // Neighbours to the left, below and above: an offset that is wrong by one pixel or a flipped
    // row would darken one of them.
    for (const auto& [x, y] : {std::pair{0, 1}, {1, 0}, {1, 2}, {2, 2}})
        EXPECT_EQ(at(out, x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(CoreImage, GreyBitmapReceivesTheLuminance)
{
    // A null pointer and a row length of 0 let Core Graphics allocate the memory and choose the
    // stride. The bitmap has one 8-bit channel and no alpha.
    CGContextRef grey = CGBitmapContextCreate(nullptr, 2, 1, 8, 0, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    const CIImageRef image = CIImage::imageWithCGImage(CGImageCreateWithQImage(solidImage(2, 1, qRgb(200, 200, 200))));
    CIContext::contextWithCGContext(grey)->drawImage(image, CGPointMake(0, 0), CGRectMake(0, 0, 2, 1));
    // Red, green and blue are equal, so a luminance whose weights sum to one must give back the
    // same level.
    EXPECT_EQ(CGBitmapContextGetQImage(grey)->pixelColor(1, 0).red(), 200);
}

TEST(CoreImage, ColourFiltersTreatATranslucentPixelAsItsColour)
{
    // A colour opaque and at half alpha: the translucent one comes out as the opaque one at half alpha.
    const QRgb colour = qRgb(200, 120, 40);
    QImage picture = solidImage(2, 1, colour);
    // The image stores premultiplied colour, so the value is multiplied before it is stored: (200,
    // 120, 40) at alpha 128 becomes (100, 60, 20).
    picture.setPixel(1, 0, qPremultiply(qRgba(200, 120, 40, 128)));
    // An empty map runs the filter on its defaults alone.
    const std::pair<const char*, CIValueMap> cases[] = {
        {"CIColorControls", {{"inputSaturation", 0.0}, {"inputContrast", 1.5}}},
        {"CIFalseColor", {}},
        {"CIColorMonochrome", {}},
        {"CISepiaTone", {}},
        {"CIHueAdjust", {{"inputAngle", 2.0}}}};
    for (const auto& [name, inputs] : cases) {
        const QImage out = filtered(picture, name, inputs);
        const QRgb opaque = at(out, 0, 0), translucent = qUnpremultiply(at(out, 1, 0));
        // The output has to replace the pixel beneath it. Blending it over the old one would give
        // 128 + 128 · 127 / 255, about 192.
        EXPECT_EQ(qAlpha(translucent), 128) << name;
        // Shifts 16, 8 and 0 pick red, green and blue. At alpha 128 one stored step is worth about
        // two levels once the alpha is divided out, hence the tolerance of 2.
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(int(translucent >> shift & 0xff), int(opaque >> shift & 0xff), 2) << name << " at " << shift;
    }
}

TEST(CoreImage, UnknownNamesAndMissingInputsGiveNothing)
{
    EXPECT_FALSE(CIFilter::filterWithName("CINoSuchFilter"));
    const auto filter = CIFilter::filterWithName("CIBumpDistortion");
    ASSERT_TRUE(filter);
    filter->setDefaults();
    EXPECT_FALSE(filter->outputImage()); // no input image
    // Asking for an output that cannot be made leaves the stored inputs readable. The number must
    // be held as a double, since std::get throws for another alternative.
    EXPECT_EQ(std::get<double>(filter->valueForKey("inputRadius")), 300);
    CGContextRef context = contextWithImage(gradientImage());
    // Drawing a null image is a no-op, so callers may pass on the result of a filter that gave
    // nothing.
    CIContext::contextWithCGContext(context)->drawImage(nullptr, CGPointMake(0, 0), CGRectMake(0, 0, 47, 33));
    EXPECT_EQ(maxChannelDifference(*CGBitmapContextGetQImage(context), gradientImage()), 0);
    EXPECT_FALSE(CIContext::contextWithCGContext(nullptr));
}

// Every built-in filter, for each number, vector and colour among its defaults.
TEST(CoreImage, AnInputThatIsNotFiniteGivesNothing)
{
    const CIImageRef picture = CIImage::imageWithCGImage(CGImageCreateWithQImage(gradientImage(8, 8)));
    // Spoils a single component, the y of a vector or the blue of a colour, and keeps the rest, so
    // one bad component must be enough to reject the input. Values of other kinds give nullopt and
    // are skipped.
    const auto spoilt = [](const CIValue& value, double bad) -> std::optional<CIValue> {
        if (std::holds_alternative<double>(value))
            return bad;
        if (const CIVector* v = std::get_if<CIVector>(&value))
            return CIVector{v->x, bad, v->z, v->w};
        if (const CIColor* c = std::get_if<CIColor>(&value))
            return CIColor{c->red, c->green, bad, c->alpha};
        return std::nullopt;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Counts the cases really tried, since the loops would also pass over an empty registry. Three
    // bad values per input mean that exceeding 100 takes at least 34 inputs.
    int spoiltInputs = 0;
    for (const auto& [name, definition] : CIFilterRegistry())
        for (const auto& [key, value] : definition.defaults)
            for (const double bad : {nan, inf, -inf}) {
                const std::optional<CIValue> input = spoilt(value, bad);
                if (!input)
                    continue;
                // A new filter for each bad value keeps the previous one from causing the
                // rejection. The bad value is set after the defaults, which would replace it.
                const auto filter = CIFilter::filterWithName(name);
                filter->setDefaults();
                filter->setValue(picture, "inputImage");
                filter->setValue(*input, key);
                EXPECT_FALSE(filter->outputImage()) << name.toStdString() << " " << key.toStdString() << " " << bad;
                ++spoiltInputs;
            }
    EXPECT_GT(spoiltInputs, 100);
}

// Its plan and buffers would not hold; no setting on any picture comes near.
// Streaks and cells read as far as blurs do.
TEST(CoreImage, ABlurStreakOrCellWiderThanTheWidestCannotRun)
{
    const CIImageRef picture = CIImage::imageWithCGImage(CGImageCreateWithQImage(gradientImage(8, 8)));
    // Pairs each filter with the key that sets its reach: a radius for the blurs and streaks, a
    // scale for the cells.
    const struct {
        const char* name;
        const char* width;
    } filters[] = {{"CIGaussianBlur", "inputRadius"},
                   {"CIBloom", "inputRadius"},
                   {"CIGloom", "inputRadius"},
                   {"CIUnsharpMask", "inputRadius"},
                   {"CIHeightFieldFromMask", "inputRadius"},
                   {"CIEdgeWork", "inputRadius"},
                   {"CIMotionBlur", "inputRadius"},
                   {"CIPixellate", "inputScale"},
                   {"CIHexagonalPixellate", "inputScale"}};
    // 3 must work, which shows that the set-up itself is valid. Half of the second value is
    // kCIWidestBlur + 1, still above the limit, and 1e30 fits no integer type, so the limit has to
    // hold before any conversion to one.
    for (const auto& [name, width] : filters)
        for (const double value : {3.0, 2 * kCIWidestBlur + 2, 1e30}) {
            const auto filter = CIFilter::filterWithName(name);
            filter->setDefaults();
            filter->setValue(picture, "inputImage");
            filter->setValue(value, width);
            EXPECT_EQ(bool(filter->outputImage()), value == 3.0) << name << " " << value;
        }
}

TEST(CoreImage, DistortionsMoveThePixelsTheyShould)
{
    // Centres on a pixel centre, chosen so that the sampled positions fall on pixel centres too.
    const QImage picture = distinctPicture();
    const CIValue centre = vec(8.5, 8.5);
    // Each case names a pixel of the result and the pixel of the picture whose colour it must
    // show. The centre is the middle of pixel (8, 8), so distances are differences of pixel
    // numbers. For the hole of radius 3, the output at distance 5 reads from distance √(5² − 3²) =
    // 4. For the splash of radius 2, distance 6 reads from the rim at distance 2, while distance 1
    // stays put.
    struct Case {
        const char* filter;
        CIValueMap inputs;
        // More traces: the full-turn twirl moves a point at half the radius by a quarter turn and
        // one on the rim not at all. The bump of scale 8/9 reads distance 4 from 2, magnifying,
        // while the pinch reads 2 from 4. The kaleidoscope mirrors row 8 − 3 onto row 8 + 3. The
        // tile of scale 2 about 7.5 turns the offset 1 of pixel 8 into 2, which is pixel 9.
        QPoint output, source; // y up
    } cases[] = {
        {"CICircleSplashDistortion", {{"inputCenter", centre}, {"inputRadius", 2.0}}, {14, 8}, {10, 8}},
        {"CICircleSplashDistortion", {{"inputCenter", centre}, {"inputRadius", 2.0}}, {9, 8}, {9, 8}},
        {"CIHoleDistortion", {{"inputCenter", centre}, {"inputRadius", 3.0}}, {13, 8}, {12, 8}}, // 5-4-3
        {"CIHoleDistortion", {{"inputCenter", centre}, {"inputRadius", 3.0}}, {8, 3}, {8, 4}},
        {"CITwirlDistortion",
         {{"inputCenter", centre}, {"inputRadius", 4.0}, {"inputAngle", 2 * std::numbers::pi}},
         {10, 8},
         {8, 6}},
        {"CITwirlDistortion", {{"inputCenter", centre}, {"inputRadius", 4.0}, {"inputAngle", 2.0}}, {12, 8}, {12, 8}},
        {"CIVortexDistortion", {{"inputCenter", centre}, {"inputRadius", 4.0}, {"inputAngle", 30.0}}, {8, 3}, {8, 3}},
        {"CIBumpDistortion", {{"inputCenter", centre}, {"inputRadius", 8.0}, {"inputScale", 0.0}}, {11, 5}, {11, 5}},
        {"CIBumpDistortion", {{"inputCenter", centre}, {"inputRadius", 8.0}, {"inputScale", 0.8}}, {8, 8}, {8, 8}},
        {"CIBumpDistortion", {{"inputCenter", centre}, {"inputRadius", 0.0}, {"inputScale", 1.0}}, {9, 8}, {9, 8}},
        {"CIBumpDistortion",
         {{"inputCenter", centre}, {"inputRadius", 8.0}, {"inputScale", 8.0 / 9}},
         {12, 8},
         {10, 8}},
        {"CIPinchDistortion", {{"inputCenter", centre}, {"inputRadius", 6.0}, {"inputScale", 0.0}}, {10, 9}, {10, 9}},
        {"CIPinchDistortion", {{"inputCenter", centre}, {"inputRadius", 6.0}, {"inputScale", 1.0}}, {10, 8}, {12, 8}},
        {"CIVortexDistortion",
         {{"inputCenter", centre}, {"inputRadius", 4.0}, {"inputAngle", 8 * std::numbers::pi}},
         {10, 8},
         {8, 6}},
        {"CICircularWrap",
         {{"inputCenter", vec(8.5, 4.5)}, {"inputRadius", 3.0}, {"inputAngle", 0.0}},
         {8, 10},
         {8, 7}},
        {"CIBumpDistortionLinear",
         {{"inputCenter", centre}, {"inputRadius", 3.0}, {"inputScale", 0.5}, {"inputAngle", 0.0}},
         {2, 8},
         {2, 8}},
        {"CIBumpDistortionLinear",
         {{"inputCenter", centre}, {"inputRadius", 4.0}, {"inputScale", 8.0 / 9}, {"inputAngle", 0.0}},
         {3, 10},
         {3, 9}},
        {"CIKaleidoscope", {{"inputCenter", centre}, {"inputCount", 2.0}, {"inputAngle", 0.0}}, {8, 5}, {8, 11}},
        {"CIKaleidoscope", {{"inputCenter", centre}, {"inputCount", 2.0}, {"inputAngle", 0.0}}, {8, 11}, {8, 11}},
        {"CIOpTile", {{"inputCenter", vec(7.5, 7.5)}, {"inputScale", 2.0}, {"inputWidth", 4.0}}, {8, 8}, {9, 9}},
        {"CIOpTile", {{"inputCenter", centre}, {"inputScale", 1.0}, {"inputWidth", 4.0}}, {3, 12}, {3, 12}},
    };
    // Comparing colours identifies the source position only while the picture's pixels differ from
    // one another, so a replacement picture must keep that property.
    for (const Case& c : cases)
        EXPECT_EQ(at(filtered(picture, c.filter, c.inputs), c.output.x(), c.output.y()),
                  at(picture, c.source.x(), c.source.y()))
            << c.filter << " at " << c.output.x() << "," << c.output.y();
}

TEST(CoreImage, HoleAndWrapLeaveTheBitmapWhereTheyHaveNothing)
{
    // Drawn over a transparent bitmap, the hole's inside and the wrap's circle stay transparent.
    const QImage picture = distinctPicture();
    for (const char* name : {"CIHoleDistortion", "CICircularWrap"}) {
        // The shared helper would not do here: it draws over the picture, whose pixels would show
        // through the uncovered part.
        CGContextRef context = contextWithImage(solidImage(16, 16, 0));
        const auto filter = CIFilter::filterWithName(name);
        filter->setDefaults();
        filter->setValue(CIImage::imageWithCGImage(CGImageCreateWithQImage(picture)), "inputImage");
        filter->setValue(vec(8, 8), "inputCenter");
        filter->setValue(4.0, "inputRadius");
        CIContext::contextWithCGContext(context)->drawImage(filter->outputImage(), {0, 0}, CGRectMake(0, 0, 16, 16));
        const QImage& out = *CGBitmapContextGetQImage(context);
        // With centre (8, 8) and radius 4, the middles of pixels (8, 8) and (9, 6) lie about 0.7
        // and 2.1 away, inside the circle. Pixel (8, 14) lies about 6.5 away, outside it.
        EXPECT_EQ(at(out, 8, 8), 0u) << name;
        EXPECT_EQ(at(out, 9, 6), 0u) << name;
        EXPECT_NE(at(out, 8, 14), 0u) << name;
    }
}

TEST(CoreImage, DisplacementNeedsAMapAndAFlatMapMovesNothing)
{
    const QImage picture = distinctPicture();
    EXPECT_EQ(maxChannelDifference(filtered(picture, "CIDisplacementDistortion", {}), picture), 0);
    // The level 90 is neither black nor middle grey, so the shift has to come from differences
    // within the map and not from its brightness. The scale of 1e4 would make the slightest false
    // slope visible.
    const CIImageRef flat = CIImage::imageWithCGImage(CGImageCreateWithQImage(solidImage(16, 16, qRgb(90, 90, 90))));
    EXPECT_EQ(maxChannelDifference(filtered(picture, "CIDisplacementDistortion",
                                            {{"inputDisplacementImage", flat}, {"inputScale", 1e4}}),
                                   picture),
              0);
}

TEST(CoreImage, PixellatesAverageTheirCellsInTheWorkingSpace)
{
    // Scale 1 is the identity; a 2-pixel cell of black and white becomes linear one half (encoded 188).
    const QImage picture = distinctPicture();
    EXPECT_EQ(maxChannelDifference(filtered(picture, "CIPixellate", {{"inputCenter", vec(0, 0)}, {"inputScale", 1.0}}),
                                   picture),
              0);
    // Columns alternate black and white, so each 2-pixel cell counted from x = 0 holds one of
    // each. Averaging the encoded levels instead would give about 128.
    QImage stripes(4, 2, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage out = filtered(stripes, "CIPixellate", {{"inputCenter", vec(0, 0)}, {"inputScale", 2.0}});
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(out.pixel(x, 0), qRgb(188, 188, 188)) << x;
    // Hexagons cut by the border must average only what lies inside the picture; counting the
    // outside as black or transparent would change the border pixels.
    const QImage uniform = solidImage(20, 20, qRgb(40, 120, 200));
    EXPECT_EQ(maxChannelDifference(filtered(uniform, "CIHexagonalPixellate", {{"inputScale", 5.0}}), uniform), 0);
}

TEST(CoreImage, CrystallizeMakesFlatCellsTheSameEachTime)
{
    const QImage picture = distinctPicture(32, 32);
    const CIValueMap inputs{{"inputCenter", vec(16, 16)}, {"inputRadius", 4.0}};
    const QImage first = filtered(picture, "CICrystallize", inputs);
    // The irregular cells must come from a repeatable rule: a seed that changed between runs would
    // break this equality.
    EXPECT_EQ(maxChannelDifference(first, filtered(picture, "CICrystallize", inputs)), 0);
    // Counts distinct colours, leaving out a 4-pixel margin. Flat cells repeat their colour, so
    // the count stays near the number of cells instead of the number of pixels.
    std::set<QRgb> colours;
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x)
            colours.insert(first.pixel(x, y));
    EXPECT_LT(colours.size(), 80u); // cells of 6 × 6 pixels over 24 × 24: about 16, not 576
    const QImage uniform = solidImage(20, 20, qRgb(40, 120, 200));
    // Dots of the one colour over it; partial coverage may round one level off.
    EXPECT_LE(maxChannelDifference(filtered(uniform, "CIPointillize", {{"inputRadius", 3.0}}), uniform), 1);
}

TEST(CoreImage, PointillizeLeavesTheOldPixelsInTheGaps)
{
    // Over a transparent bitmap the gaps between the dots stay transparent.
    CGContextRef context = contextWithImage(solidImage(40, 40, 0));
    const auto filter = CIFilter::filterWithName("CIPointillize");
    filter->setDefaults();
    filter->setValue(CIImage::imageWithCGImage(CGImageCreateWithQImage(solidImage(40, 40, qRgb(255, 0, 0)))),
                     "inputImage");
    filter->setValue(vec(0, 0), "inputCenter");
    filter->setValue(2.0, "inputRadius");
    CIContext::contextWithCGContext(context)->drawImage(filter->outputImage(), {0, 0}, CGRectMake(0, 0, 40, 40));
    int clear = 0, red = 0;
    const QImage& out = *CGBitmapContextGetQImage(context);
    // Pixels on the rim of a dot are partly covered and count as neither clear nor red, so the two
    // sums need not reach 1600.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            clear += out.pixel(x, y) == 0u, red += out.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(clear, 0);
    EXPECT_GT(red, 0);
}

TEST(CoreImage, EdgesAndLinesFindAHardStep)
{
    // Black left half, white right half: the Sobel gradient is one half beside the step.
    QImage step(8, 4, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y)
            step.setPixel(x, y, x < 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // Intensity 1 leaves the gradient unscaled. Columns 3 and 4 each have black on one side and
    // white on the other; their neighbours further out see a single colour.
    const QImage edges = filtered(step, "CIEdges", {{"inputIntensity", 1.0}});
    const int half = encodedFromLinear(0.5);
    EXPECT_EQ(edges.pixel(3, 1), qRgb(half, half, half));
    EXPECT_EQ(edges.pixel(4, 1), qRgb(half, half, half));
    // The outer columns must stay black: reading beyond the picture may not look like an edge, not
    // even next to the white side.
    EXPECT_EQ(edges.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(edges.pixel(7, 1), qRgb(0, 0, 0));

    const CIValueMap lines{{"inputNRNoiseLevel", 0.0},
                           {"inputNRSharpness", 0.0},
                           {"inputEdgeIntensity", 1.0},
                           {"inputThreshold", 0.1},
                           {"inputContrast", 50.0}};
    const QImage sketch = filtered(step, "CILineOverlay", lines);
    EXPECT_EQ(sketch.pixel(3, 1), qRgb(0, 0, 0));
    EXPECT_EQ(sketch.pixel(4, 1), qRgb(0, 0, 0)); // the white side gets the black line
    EXPECT_EQ(sketch.pixel(7, 1), qRgb(255, 255, 255));
    // With no edge to draw, the coloured picture must come back exactly, which shows that the
    // lines lie over it and not over a white ground.
    const QImage flat = solidImage(8, 4, qRgb(90, 140, 10));
    EXPECT_EQ(maxChannelDifference(filtered(flat, "CILineOverlay", lines), flat), 0);
}

TEST(CoreImage, BloomScreensAndGloomMultipliesTheBlurredCopy)
{
    // On a flat grey the blurred copy equals the picture: bloom gives c + k(c − c²), gloom c − k(c − c²).
    const QImage grey = solidImage(12, 12, qRgb(188, 188, 188));
    // About 0.503 in linear light. At intensity 1 bloom then gives about 0.753 and gloom about
    // 0.253.
    const double c = CIDecodeComponent(188.0f / 255);
    struct Case {
        const char* filter;
        double intensity, linear;
    } cases[] = {
        {"CIBloom", 1, 2 * c - c * c}, {"CIGloom", 1, c * c}, {"CIBloom", 0.5, c + (c - c * c) / 2}, {"CIGloom", 0, c}};
    // The loop's c hides the grey value c above, which the table has already used.
    for (const Case& c : cases) {
        const int e = encodedFromLinear(c.linear);
        // Reads a corner, where the blur reaches past the picture, so the blurred copy must keep
        // its level at the border too.
        EXPECT_EQ(filtered(grey, c.filter, {{"inputRadius", 2.0}, {"inputIntensity", c.intensity}}).pixel(0, 0),
                  qRgb(e, e, e))
            << c.filter << " " << c.intensity;
    }
}

TEST(CoreImage, EdgeWorkDrawsLightStrokesOnNothing)
{
    // Radius 0 gives nothing at all; a dark square on white gives strokes on the light side of its border.
    const QImage picture = gradientImage();
    CGContextRef context = contextWithImage(solidImage(47, 33, 0));
    const auto filter = CIFilter::filterWithName("CIEdgeWork");
    filter->setDefaults();
    filter->setValue(CIImage::imageWithCGImage(CGImageCreateWithQImage(picture)), "inputImage");
    filter->setValue(0.0, "inputRadius");
    CIContext::contextWithCGContext(context)->drawImage(filter->outputImage(), {0, 0}, CGRectMake(0, 0, 47, 33));
    EXPECT_EQ(maxChannelDifference(*CGBitmapContextGetQImage(context), solidImage(47, 33, 0)), 0);

    QImage square = solidImage(20, 20, qRgb(255, 255, 255));
    // The 8 × 8 square has a margin of 6 pixels on every side, so the result does not depend on
    // which way the rows run.
    for (int y = 6; y < 14; ++y)
        for (int x = 6; x < 14; ++x)
            square.setPixel(x, y, qRgb(0, 0, 0));
    const QImage out = filtered(square, "CIEdgeWork", {{"inputRadius", 3.0}});
    EXPECT_EQ(out.pixel(10, 10), qRgb(0, 0, 0));      // deep inside the dark square: nothing drawn
    EXPECT_EQ(out.pixel(5, 10), qRgb(255, 255, 255)); // just outside: a white stroke over white
}

namespace {

// Opaque black with the pixels listed set to colour.
QImage blackWith(int w, int h, const std::vector<QPoint>& points, QRgb colour)
{
    // Positions count rows from the top, as QImage does. A point listed twice does no harm.
    QImage image = solidImage(w, h, qRgb(0, 0, 0));
    for (const QPoint& p : points)
        image.setPixel(p, colour);
    return image;
}

std::vector<QPoint> column(int x, int h)
{
    std::vector<QPoint> points;
    for (int y = 0; y < h; ++y)
        points.emplace_back(x, y);
    return points;
}

// Reads only the red channel, so it suits pictures whose three channels agree. Rows count from the
// top here, unlike in the accessor that counts from the bottom.
int grey(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); }

} // namespace

TEST(CoreImage, GaussianBlurSpreadsAPixelByItsWeights)
{
    // σ = 1: the centre weight is 1 / Σ e^(−k²/2) over k = −3 … 3, the next one e^(−1/2) times that.
    const QImage dot = blackWith(9, 9, {{4, 4}}, qRgb(255, 255, 255));
    // About 0.399 and 0.242. The blur works in both directions, so a pixel's share is the product
    // of its row and column weights: about 0.159 at the dot, 0.097 beside it and 0.059 diagonally.
    const double w0 = 1 / (1 + 2 * (std::exp(-0.5) + std::exp(-2.0) + std::exp(-4.5))), w1 = w0 * std::exp(-0.5);
    const QImage out = filtered(dot, "CIGaussianBlur", {{"inputRadius", 1.0}});
    EXPECT_EQ(grey(out, 4, 4), encodedFromLinear(w0 * w0));
    EXPECT_EQ(grey(out, 5, 4), encodedFromLinear(w0 * w1));
    EXPECT_EQ(grey(out, 3, 3), encodedFromLinear(w1 * w1));
    EXPECT_EQ(maxChannelDifference(filtered(dot, "CIGaussianBlur", {{"inputRadius", 0.0}}), dot), 0);
}

TEST(CoreImage, MotionBlurAveragesAlongItsAngle)
{
    // A white column: radius 2 across it spreads it over five pixels, along it changes nothing.
    const QImage line = blackWith(17, 9, column(8, 9), qRgb(255, 255, 255));
    const QImage across = filtered(line, "CIMotionBlur", {{"inputRadius", 2.0}, {"inputAngle", 0.0}});
    // Radius 2 takes 2 · 2 + 1 = 5 samples, so columns 6 to 10 each meet the white column once and
    // column 11, three away, never does.
    const int fifth = encodedFromLinear(0.2);
    for (int x : {6, 8, 10})
        EXPECT_EQ(grey(across, x, 4), fifth) << x;
    EXPECT_EQ(grey(across, 11, 4), 0);
    // At a quarter turn the samples run along the column, and those of row 4 stay within the nine
    // rows. The tiny cosine left by rounding π/2 must not carry any light into column 7.
    const QImage along = filtered(line, "CIMotionBlur", {{"inputRadius", 2.0}, {"inputAngle", std::numbers::pi / 2}});
    EXPECT_EQ(grey(along, 8, 4), 255);
    EXPECT_EQ(grey(along, 7, 4), 0);
    EXPECT_EQ(maxChannelDifference(filtered(line, "CIMotionBlur", {{"inputRadius", 0.0}}), line), 0);
}

TEST(CoreImage, ZoomBlurStreaksTowardsTheCentre)
{
    // Centre on pixel (8, 8); amount 2 averages each pixel with the two next towards the centre.
    const QImage line = blackWith(17, 17, column(11, 17), qRgb(255, 255, 255));
    const CIValueMap inputs{{"inputCenter", vec(8.5, 8.5)}, {"inputAmount", 2.0}};
    const QImage out = filtered(line, "CIZoomBlur", inputs);
    const int third = encodedFromLinear(1.0 / 3);
    // Pixel 11 averages columns 11, 10 and 9, and pixel 13 averages 13, 12 and 11: one white in
    // three. Pixel 14 stops at column 12 and sees none. Row 8 is the middle of 17, so it is the
    // centre row counted from either end.
    EXPECT_EQ(grey(out, 11, 8), third);
    EXPECT_EQ(grey(out, 13, 8), third);
    EXPECT_EQ(grey(out, 14, 8), 0);
    EXPECT_EQ(grey(out, 10, 8), 0); // the streak runs outward from the column only
    EXPECT_EQ(grey(out, 8, 8), 0);
    EXPECT_EQ(maxChannelDifference(filtered(line, "CIZoomBlur", {{"inputAmount", 0.0}}), line), 0);
}

TEST(CoreImage, SharpeningFiltersKeepFlatAreasAndBordersAndRaiseADot)
{
    const QImage flat = solidImage(10, 8, qRgb(90, 160, 30));
    // High strengths multiply any difference between the picture and its blurred copy, so even a
    // small loss of weight at the borders would exceed the one level allowed.
    const std::pair<const char*, CIValueMap> strong[] = {
        {"CIUnsharpMask", {{"inputRadius", 2.5}, {"inputIntensity", 5.0}}},
        {"CISharpenLuminance", {{"inputSharpness", 2.0}}},
        {"CINoiseReduction", {{"inputNoiseLevel", 0.0}, {"inputSharpness", 2.0}}},
    };
    for (const auto& [name, inputs] : strong)
        EXPECT_LE(maxChannelDifference(filtered(flat, name, inputs), flat), 1) << name;

    // Unsharp mask of σ 0.5 on one dot v: v + k · v · (1 − w0²); its neighbours fall below black.
    const QImage dot = blackWith(9, 9, {{4, 4}}, qRgb(124, 124, 124));
    // With σ 0.5 the weights are e^(−2k²), hence e^(−2) and e^(−8). That makes w0 about 0.787 and
    // v about 0.202, so the dot rises to about 0.240, from level 124 to about 134.
    const double v = CIDecodeComponent(124.0f / 255), w0 = 1 / (1 + 2 * (std::exp(-2.0) + std::exp(-8.0)));
    const QImage sharp = filtered(dot, "CIUnsharpMask", {{"inputRadius", 0.5}, {"inputIntensity", 0.5}});
    EXPECT_NEAR(grey(sharp, 4, 4), encodedFromLinear(v + 0.5 * v * (1 - w0 * w0)), 1);
    // A black neighbour loses part of the dot's blurred light and goes negative, so the result has
    // to be clamped to 0 and not wrap round.
    EXPECT_EQ(grey(sharp, 5, 4), 0);
}

TEST(CoreImage, LuminanceSharpeningLiftsTheThreeColoursAlike)
{
    const QImage dot = blackWith(9, 9, {{4, 4}}, qRgb(200, 120, 60));
    const QImage out = filtered(dot, "CISharpenLuminance", {{"inputSharpness", 0.5}});
    // Measures how much one channel of the dot gained, in linear light, where the same amount is
    // added to all three. Sharpening each channel by its own contrast would lift red far more than
    // blue. The gains agree only while no channel is clipped at white.
    const auto lift = [&](int channel) {
        const auto level = [channel](QRgb p) {
            return CIDecodeComponent(float(channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p)) / 255);
        };
        return level(out.pixel(4, 4)) - level(dot.pixel(4, 4));
    };
    EXPECT_GT(lift(0), 0.01);
    EXPECT_NEAR(lift(1), lift(0), 0.005);
    EXPECT_NEAR(lift(2), lift(0), 0.005);
    EXPECT_EQ(qAlpha(out.pixel(4, 4)), 255);
}

TEST(CoreImage, NoiseReductionSmoothsWhatLiesBelowTheLevel)
{
    QImage speck = solidImage(9, 9, qRgb(128, 128, 128));
    speck.setPixel(4, 4, qRgb(134, 134, 134));
    // The speck stands six levels out of 255 above its surroundings, about 0.02 and so below the
    // noise level of 0.1. It must be smoothed even though the sharpness is high.
    const QImage smoothed = filtered(speck, "CINoiseReduction", {{"inputNoiseLevel", 0.1}, {"inputSharpness", 2.0}});
    EXPECT_LT(grey(smoothed, 4, 4), 134);
    EXPECT_GE(grey(smoothed, 4, 4), 128);
    // At noise level 0 no difference counts as noise, so the same speck is raised instead.
    const QImage sharpened = filtered(speck, "CINoiseReduction", {{"inputNoiseLevel", 0.0}, {"inputSharpness", 1.0}});
    EXPECT_GT(grey(sharpened, 4, 4), 134);
    const CIValueMap nothing{{"inputNoiseLevel", 0.0}, {"inputSharpness", 0.0}};
    EXPECT_EQ(maxChannelDifference(filtered(speck, "CINoiseReduction", nothing), speck), 0);
}

TEST(CoreImage, ComicDrawsBlackOutlinesOverTheColourScreen)
{
    // A flat picture has no outlines: the comic look is the screen alone.
    const QImage flat = solidImage(24, 16, qRgb(200, 120, 60));
    const QImage screen = filtered(flat, "CICMYKHalftone", {});
    // Confirms that the screen visibly changes the flat colour; otherwise the equality that
    // follows would say nothing about it.
    EXPECT_GT(maxChannelDifference(screen, flat), 0);
    EXPECT_EQ(maxChannelDifference(filtered(flat, "CIComicEffect", {}), screen), 0);

    // A hard step from dark to light is outlined in black.
    QImage step = solidImage(24, 16, qRgb(255, 255, 255));
    // Columns 0 to 11 are dark, so the step lies between columns 11 and 12, and both sides of it
    // must turn black.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 12; ++x)
            step.setPixel(x, y, qRgb(20, 40, 160));
    const QImage comic = filtered(step, "CIComicEffect", {});
    EXPECT_EQ(comic.pixel(11, 8), qRgb(0, 0, 0));
    EXPECT_EQ(comic.pixel(12, 8), qRgb(0, 0, 0));
    // Column 20 lies eight columns beyond the step, out of reach of the outline, so it must match
    // the screen alone.
    EXPECT_EQ(comic.pixel(20, 8), filtered(step, "CICMYKHalftone", {}).pixel(20, 8));
}
