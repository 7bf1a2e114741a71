/*
 * Checks the distortion effects by running them on a small picture and comparing the pixels with a
 * direct call of the matching kernel. Ten types share one table of words, nibs, defaults and
 * kernel calls, which two tests walk; the displace effect, which also needs a map image, has its
 * own fixture. A new effect gets initWithNibName and then setDefaultValues before its panel,
 * colours or sliders are read. The tiling code hands its pattern image and scale over in two
 * globals, so the test that writes both puts them back at its end.
 */
#include "effects/types/UDistortFx.h"

#include "effects/kernels/bendCtx.h"
#include "effects/kernels/bumpCtx.h"
#include "effects/kernels/displaceCtx.h"
#include "effects/kernels/holeCtx.h"
#include "effects/kernels/kaleidoscopeCtx.h"
#include "effects/kernels/linearBumpCtx.h"
#include "effects/kernels/opArtCtx.h"
#include "effects/kernels/pinchCtx.h"
#include "effects/kernels/splashCtx.h"
#include "effects/kernels/twirlCtx.h"
#include "effects/kernels/vortexCtx.h"
#include "effects/stack/FxArchiveClasses.h"
#include "platform/appkit/NSColorWell.h"
#include "platform/appkit/NSImageView.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"

#include <QCheckBox>
#include <QSlider>

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// s1 … s6 set before applying, all different so that a swapped argument shows.
constexpr float kProbe[6] = {37, 61, 44, 72, 23, 15};

// One row per effect type. A new type needs only a new row, since both table tests take what they
// expect from here.
struct TypeCase {
    const char* word;
    const char* nib;
    std::function<std::shared_ptr<TFxGeneric>()> make;
    bool sizeDependent;
    // The length matters as well as the values: it is the number of sliders the panel must have,
    // and parameters past it are expected to be 0.
    std::vector<float> defaults;
    // The kernel the type should run for the probe values.
    std::function<void(CGContext*)> kernel;
};

// Hides the concrete type behind the base pointer so that one table can hold them all. Each call
// of the returned function makes a new object, so no test sees a value set by another.
template <class T>
std::function<std::shared_ptr<TFxGeneric>()> maker()
{
    return [] { return std::make_shared<T>(); };
}

const std::vector<TypeCase>& typeCases()
{
    // The lambdas copy this pointer, not the array. They outlive the call inside the static table,
    // which works because kProbe has static storage too.
    const float* p = kProbe;
    static const std::vector<TypeCase> cases{
        {"bend",
         "fxBend",
         maker<TFxBend>(),
         true,
         {50, 50, 10, 0},
         [p](CGContext* c) { BENDCTX_BENDFX(c, p[0], p[1], p[2], p[3]); }},
        {"bump",
         "fxBump",
         maker<TFxBump>(),
         true,
         {50, 50, 50, 0},
         [p](CGContext* c) { BUMPCTX_BUMPFX(c, p[0], p[1], p[2], p[3]); }},
        {"hole",
         "fxHole",
         maker<TFxHole>(),
         false,
         {50, 50, 50},
         [p](CGContext* c) { HOLECTX_HOLEFX(c, true, p[0], p[1], p[2], 0, 0, 0, 1); }},
        {"linearBump",
         "fxLinearBump",
         maker<TFxLinearBump>(),
         false,
         {50, 50, 50, 50, 0},
         [p](CGContext* c) { LINEARBUMPCTX_LINEARBUMPFX(c, p[0], p[1], p[2], p[3], p[4]); }},
        {"pinch",
         "fxPinch",
         maker<TFxPinch>(),
         false,
         {50, 50, 50, 30},
         [p](CGContext* c) { PINCHCTX_PINCHFX(c, p[0], p[1], p[2], p[3]); }},
        {"splash",
         "fxSplash",
         maker<TFxSplash>(),
         false,
         {50, 50, 50},
         [p](CGContext* c) { SPLASHCTX_SPLASHFX(c, p[0], p[1], p[2]); }},
        {"twirl",
         "fxTwirl",
         maker<TFxTwirl>(),
         false,
         {50, 50, 50, 30},
         [p](CGContext* c) { TWIRLCTX_TWIRLFX(c, p[0], p[1], p[2], p[3]); }},
        {"vortex",
         "fxVortex",
         maker<TFxVortex>(),
         false,
         {50, 50, 50, 30},
         [p](CGContext* c) { VORTEXCTX_VORTEXFX(c, p[0], p[1], p[2], p[3]); }},
        {"kaleidoscope",
         "fxKaleidoscope",
         maker<TFxKaleidoscope>(),
         false,
         {50, 50, 50, 30},
         [p](CGContext* c) { KALEIDOSCOPECTX_KALEIDOSCOPEFX(c, p[0], p[1], p[2], p[3]); }},
        {"opArt",
         "fxOpArt",
         maker<TFxOpArt>(),
         true,
         {50, 50, 50, 30},
         [p](CGContext* c) { OPARTCTX_OPARTFX(c, p[0], p[1], p[2], p[3]); }},
    };
    return cases;
}

// Makes an effect ready for use: the panel is loaded first, then the defaults are set, so that
// sliders and colour wells exist when the values arrive.
std::shared_ptr<TFxGeneric> newEffect(const TypeCase& type)
{
    auto fx = type.make();
    fx->initWithNibName(fx->myNibName());
    fx->setDefaultValues();
    return fx;
}

// Turns a zero-based index into the property name, so i = 0 reads s1 and i = 5 reads s6.
float slider(const TFxGeneric& fx, int i) { return fx.property(("s" + std::to_string(i + 1)).c_str()).toFloat(); }

class DistortFx : public ::testing::Test {
protected:
    void SetUp() override { resetFakes(); }
};

} // namespace

TEST_F(DistortFx, NewEffectsHaveTheirWordsPanelsAndDefaults)
{
    for (const TypeCase& type : typeCases()) {
        const auto fx = newEffect(type);
        EXPECT_EQ(fx->myProductname, QString::fromLatin1(type.word));
        EXPECT_EQ(fx->myNibName(), QString::fromLatin1(type.nib));
        EXPECT_EQ(fx->isSizeDependent, type.sizeDependent) << type.word;
        // All six parameters are read even when the type has fewer. Hole lists three defaults, so
        // its s4, s5 and s6 must be 0.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(slider(*fx, i), i < int(type.defaults.size()) ? type.defaults[size_t(i)] : 0)
                << type.word << " s" << i + 1;
        // The panel has one slider per parameter, showing its default.
        const QSlider* last = fx->view()->findChild<QSlider*>(QStringLiteral("slider%1").arg(type.defaults.size()));
        // Stops the test before the null pointer is used on the next line.
        ASSERT_NE(last, nullptr) << type.word;
        EXPECT_EQ(last->value(), int(type.defaults.back())) << type.word;
        // One slider more than the defaults must not exist: for hole, slider3 is found and slider4
        // is not.
        EXPECT_EQ(fx->view()->findChild<QSlider*>(QStringLiteral("slider%1").arg(type.defaults.size() + 1)), nullptr);
    }
}

TEST_F(DistortFx, ApplyingRunsTheKernelWithTheSliders)
{
    const QImage picture = gradientImage(48, 32);
    for (const TypeCase& type : typeCases()) {
        const auto fx = newEffect(type);
        // All six are set, also for types whose kernel takes fewer, so an effect that read a
        // parameter it should ignore would differ from the expected picture.
        for (int i = 0; i < 6; ++i)
            fx->setProperty(("s" + std::to_string(i + 1)).c_str(), kProbe[i]);
        CGContextRef applied = contextWithImage(picture);
        fx->applyFxToContext(applied);
        // The effect has already changed its own bitmap in place, so the kernel needs a second one
        // filled from the same picture.
        CGContextRef expected = contextWithImage(picture);
        type.kernel(expected);
        EXPECT_EQ(*CGBitmapContextGetQImage(applied), *CGBitmapContextGetQImage(expected)) << type.word;
        // Equality alone would also hold if effect and kernel both did nothing, so the result must
        // differ from the source somewhere.
        EXPECT_GT(maxChannelDifference(*CGBitmapContextGetQImage(applied), picture), 0) << type.word;
        // Nothing is compared here; the call only has to return when there is no context.
        fx->applyFxToContext(nullptr);
    }
}

TEST_F(DistortFx, HoleShowsItsColourInside)
{
    TFxHole hole;
    hole.initWithNibName(hole.myNibName());
    hole.setDefaultValues();
    ASSERT_TRUE(hole.color1);
    EXPECT_EQ(*hole.color1, *NSColor::colorWithDeviceRed(0, 0, 0, 1));
    ASSERT_TRUE(hole.color1Well);
    EXPECT_EQ(*hole.color1Well->color(), *hole.color1);

    // A new hole on 100 × 50: centre (50, 25), radius 35.4.
    CGContextRef white = whiteContext(100, 50);
    hole.applyFxToContext(white);
    EXPECT_EQ(CGBitmapContextGetQImage(white)->pixel(50, 25), qRgb(0, 0, 0));
    // Pixel (1, 1) lies about 54.6 from the centre, the root of 49² + 24², which is beyond the
    // radius of 35.4, so it keeps the white ground.
    EXPECT_EQ(CGBitmapContextGetQImage(white)->pixel(1, 1), qRgb(255, 255, 255));

    // The field is set directly and the well is left alone, so the red result shows that applying
    // uses color1.
    hole.color1 = NSColor::colorWithDeviceRed(1, 0, 0, 1);
    CGContextRef again = whiteContext(100, 50);
    hole.applyFxToContext(again);
    EXPECT_EQ(CGBitmapContextGetQImage(again)->pixel(50, 25), qRgb(255, 0, 0));
}

TEST_F(DistortFx, DecodesAsTheirOwnTypesWithValuesAndColour)
{
    auto hole = std::make_shared<TFxHole>();
    hole->initWithNibName(hole->myNibName());
    hole->setDefaultValues();
    // 12.5 and the colour parts below are exact in binary, so the decoded values can be compared
    // without a tolerance.
    hole->setProperty("s3", 12.5f);
    hole->color1 = NSColor::colorWithDeviceRed(0.25, 0.5, 1, 1);
    auto opArt = std::make_shared<TFxOpArt>();
    opArt->initWithNibName(opArt->myNibName());
    opArt->setDefaultValues();
    opArt->setProperty("s4", 81.0f);

    // Both effects go into one list under their common coding type, so the archive itself has to
    // record which class each one is.
    const ArchiveResult archive = NSKeyedArchiver::archivedDataWithRootObject(
        QVariantList{QVariant::fromValue(NSCodingRef(hole)), QVariant::fromValue(NSCodingRef(opArt))});
    ASSERT_EQ(archive.error, QString());
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(archive.data, fxArchiveClasses());
    ASSERT_EQ(result.error, QString());
    const QVariantList list = result.object.toList();
    ASSERT_EQ(list.size(), 2);
    // The cast gives null if the object came back as another class, and the assertion below then
    // ends the test.
    auto decodedHole = std::dynamic_pointer_cast<TFxHole>(list[0].value<NSCodingRef>());
    auto decodedOpArt = std::dynamic_pointer_cast<TFxOpArt>(list[1].value<NSCodingRef>());
    ASSERT_TRUE(decodedHole && decodedOpArt);
    EXPECT_EQ(decodedHole->s3, 12.5f);
    ASSERT_TRUE(decodedHole->color1);
    EXPECT_EQ(*decodedHole->color1, *hole->color1);
    EXPECT_EQ(decodedOpArt->s4, 81.0f);
    EXPECT_TRUE(decodedOpArt->isSizeDependent);
    EXPECT_FALSE(decodedHole->isSizeDependent);
    EXPECT_TRUE(alerts().shown.isEmpty()) << "every type names its interface file";
}

namespace {

// An opaque grey map whose levels differ from pixel to pixel: (7x + 13y) mod 256, y down.
CGImageRef greyLevels(int w, int h)
{
    QImage map(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One step right adds 7 and one step down adds 13, before the wrap at 256. Pixel (37,
            // 61) gives 259 + 793 = 1052, which is 28 after the wrap. A map shifted by one column
            // is therefore off by more than the tolerance of 3 used below.
            const int level = (7 * x + 13 * y) % 256;
            map.setPixel(x, y, qRgb(level, level, level));
        }
    return CGImageCreateWithQImage(map);
}

// Red, green and blue are equal in these maps, so qGray returns the stored level unchanged. Here y
// counts from the top.
int level(const CGImageRef& image, int x, int y) { return qGray(image->qimage().pixel(x, y)); }

// Gives each test a displace effect with its defaults set. The shared images are handed down
// before the effect is made, because its default map is a copy of fxImages().displaceMap.
class DisplaceFx : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetFakes();
        handDownFxImages();
        fx = std::make_shared<TFxDisplace>();
        fx->initWithNibName(fx->myNibName());
        fx->setDefaultValues();
    }

    // Finds the check box by its object name and gives null if the panel has none.
    QCheckBox* tileBox() const { return fx->view()->findChild<QCheckBox*>(QStringLiteral("tilize")); }

    std::shared_ptr<TFxDisplace> fx;
};

} // namespace

TEST_F(DisplaceFx, NewEffectShowsACopyOfTheDefaultMapUntiled)
{
    EXPECT_EQ(fx->myProductname, QStringLiteral("displace"));
    EXPECT_TRUE(fx->isSizeDependent);
    EXPECT_EQ(std::vector<float>({fx->s1, fx->s2, fx->s3, fx->s4, fx->s5}), std::vector<float>({100, 50, 50, 30, 0}));
    EXPECT_FALSE(fx->tilize);
    ASSERT_TRUE(fxImages().displaceMap);
    ASSERT_TRUE(fx->theMap);
    // The map must be an object of its own with the same pixels, so that work on one effect's map
    // cannot reach the shared default.
    EXPECT_NE(fx->theMap, fxImages().displaceMap);
    EXPECT_EQ(fx->theMap->qimage(), fxImages().displaceMap->qimage());
    ASSERT_TRUE(fx->theImageWell);
    EXPECT_EQ(fx->theImageWell->image(), fx->theMap);
    EXPECT_TRUE(fx->theImageWell->isEditable());
    ASSERT_TRUE(tileBox());
    EXPECT_FALSE(tileBox()->isChecked());
}

TEST_F(DisplaceFx, ResetBringsBackAFreshDefault)
{
    // The change goes through the check box, so the next line also tests that the box is connected
    // to the property.
    tileBox()->setChecked(true);
    EXPECT_TRUE(fx->tilize);
    fx->slider1->setValue(5);
    fx->theImageWell->setImage(greyLevels(3, 2));
    // The signal is emitted by hand to play the part of an image dropped on the well; the effect
    // takes the new map over in response.
    emit fx->theImageWell->imageChanged();
    EXPECT_EQ(fx->theMap, fx->theImageWell->image()) << "a dropped image becomes the effect's map";
    const CGImageRef before = fx->theMap;

    fx->resetFX();
    EXPECT_FALSE(fx->tilize);
    EXPECT_FALSE(tileBox()->isChecked());
    EXPECT_EQ(fx->s1, 100);
    EXPECT_NE(fx->theMap, before);
    EXPECT_EQ(fx->theMap->qimage(), fxImages().displaceMap->qimage());
    EXPECT_EQ(fx->theImageWell->image(), fx->theMap);
}

TEST_F(DisplaceFx, StretchedMapCoversTheBitmap)
{
    // 200 × 100 on 1000 × 500: five times in each direction; each block's centre holds its map pixel.
    const CGImageRef map = greyLevels(200, 100);
    const CGImageRef grey = fx->createGreyMap(map, CGRectMake(0, 0, 1000, 500));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->qimage().format(), QImage::Format_Grayscale8);
    ASSERT_EQ(grey->qimage().size(), QSize(1000, 500));
    // Map pixel x fills columns 5x to 5x + 4, so 5x + 2 is its centre: (37, 61) is read at (187,
    // 307), and (199, 99) lies in the last block. The tolerance leaves room for smoothing between
    // neighbours.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {37, 61}, {199, 99}, {120, 3}})
        EXPECT_NEAR(level(grey, 5 * x + 2, 5 * y + 2), level(map, x, y), 3) << x << "," << y;
}

TEST_F(DisplaceFx, TiledMapRepeatsAtItsOwnSizeFromTheLowerLeft)
{
    struct Case {
        int mapW, mapH;
    } cases[] = {{200, 100}, {300, 200}}; // whole tiles only; and three whole and a cut column, two whole and a cut row
    fx->setProperty("tilize", true);
    for (const Case& c : cases) {
        const CGImageRef map = greyLevels(c.mapW, c.mapH);
        const CGImageRef grey = fx->createGreyMap(map, CGRectMake(0, 0, 1000, 500));
        ASSERT_TRUE(grey);
        EXPECT_EQ(U_UDISTORTFX_LGTHEPATTERNIMAGE, map) << "left in place after the fill";
        EXPECT_EQ(U_UDISTORTFX_LGSCALEFACTOR, 1);
        // Mismatches are counted and checked once per map, as an expectation for each of the
        // 500,000 pixels could flood the output.
        int wrong = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 1000; ++x) {
                // Tiles start at the bottom while image rows count from the top, so the row is
                // flipped before the modulo and flipped back inside the map. With a map 200 high,
                // y = 499 gives yUp 0 and map row 199, y = 299 gives 200 and row 199 again, and y
                // = 0 gives 499 and row 100, where the top tile is cut.
                const int yUp = 499 - y;
                wrong += level(grey, x, y) != level(map, x % c.mapW, c.mapH - 1 - yUp % c.mapH);
            }
        EXPECT_EQ(wrong, 0) << c.mapW << "x" << c.mapH;
    }
}

TEST_F(DisplaceFx, AppliesTheWellsMapWithTheScaleOfS1)
{
    const QImage picture = gradientImage(48, 32);
    for (const bool tiled : {false, true}) {
        fx->setProperty("tilize", tiled);
        // No imageChanged is emitted here, and the expected picture is built from the well's
        // image, so applying has to read the well.
        fx->theImageWell->setImage(greyLevels(5, 3));
        fx->setProperty("s1", 0.5f);
        CGContextRef applied = contextWithImage(picture);
        fx->applyFxToContext(applied);
        CGContextRef expected = contextWithImage(picture);
        // The grey map is made for the bitmap's own size of 48 × 32 and with the current tiling.
        // The scale is s1 as it stands, 0.5, not a percentage.
        DISPLACECTX_DISPLACEFX(expected, fx->createGreyMap(fx->theImageWell->image(), CGRectMake(0, 0, 48, 32)), 0.5);
        EXPECT_EQ(*CGBitmapContextGetQImage(applied), *CGBitmapContextGetQImage(expected)) << tiled;
        EXPECT_GT(maxChannelDifference(*CGBitmapContextGetQImage(applied), picture), 0) << tiled;
    }
    // Scale 0, and an empty well, leave the picture as it was.
    const QImage opaque =
        picture.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const bool emptyWell : {false, true}) {
        // Each pass has a single reason to change nothing: first scale 0 with a map still in the
        // well, then scale 100 with no map.
        fx->setProperty("s1", emptyWell ? 100.0f : 0.0f);
        if (emptyWell)
            fx->theImageWell->setImage(nullptr);
        CGContextRef bitmap = contextWithImage(opaque);
        fx->applyFxToContext(bitmap);
        EXPECT_EQ(maxChannelDifference(*CGBitmapContextGetQImage(bitmap), opaque), 0) << emptyWell;
    }
    // A value other than 1 is planted first, so the check shows that applying resets the scale
    // even when the context is null.
    U_UDISTORTFX_LGSCALEFACTOR = 3;
    fx->applyFxToContext(nullptr);
    EXPECT_EQ(U_UDISTORTFX_LGSCALEFACTOR, 1);
}

TEST_F(DisplaceFx, PatternCallbackDrawsTheImageAtItsScale)
{
    const CGImageRef white = solidPicture(2, 1, qRgb(255, 255, 255));
    // The 2 × 1 image covers 2 pixels at scale 1 and 4 × 2 = 8 at scale 2, while a null image must
    // draw nothing.
    for (auto [scale, image, inked] : {std::tuple{1.0f, white, 2}, {2.0f, white, 8}, {1.0f, CGImageRef(), 0}}) {
        U_UDISTORTFX_LGTHEPATTERNIMAGE = image;
        U_UDISTORTFX_LGSCALEFACTOR = scale;
        CGContextRef c = CGBitmapContextCreate(nullptr, 6, 6, 8, 0, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
        // Clears the bitmap to black so that only pixels drawn by the callback can count as white.
        CGBitmapContextGetQImage(c)->fill(0);
        UDISTORTFX_DRAWMYPATTERN(nullptr, c);
        const QImage& pixels = *CGBitmapContextGetQImage(c);
        int white = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                white += qGray(pixels.pixel(x, y)) == 255;
        EXPECT_EQ(white, inked) << scale;
        // Row 5 is the bottom row of the 6 × 6 bitmap. When nothing was drawn, 255 is put in place
        // of the pixel, so the null case passes.
        EXPECT_EQ(white ? qGray(pixels.pixel(0, 5)) : 255, 255) << "from the lower-left corner";
    }
    // The globals outlive the test, so they are put back to no image and scale 1 for whatever runs
    // next.
    U_UDISTORTFX_LGTHEPATTERNIMAGE = nullptr;
    U_UDISTORTFX_LGSCALEFACTOR = 1;
}

TEST_F(DisplaceFx, DecodesWithItsMapAndTiling)
{
    fx->setProperty("tilize", true);
    fx->setProperty("s1", 42.0f);
    fx->theImageWell->setImage(greyLevels(3, 2));
    // Needed so that theMap takes over the well's image before archiving; the decoded map is
    // compared with theMap below.
    emit fx->theImageWell->imageChanged();

    const ArchiveResult archive = NSKeyedArchiver::archivedDataWithRootObject(QVariant::fromValue(NSCodingRef(fx)));
    ASSERT_EQ(archive.error, QString());
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(archive.data, fxArchiveClasses());
    ASSERT_EQ(result.error, QString());
    auto decoded = std::dynamic_pointer_cast<TFxDisplace>(result.object.value<NSCodingRef>());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->tilize);
    EXPECT_EQ(decoded->s1, 42.0f);
    EXPECT_TRUE(decoded->isSizeDependent);
    ASSERT_TRUE(decoded->theMap);
    EXPECT_EQ(maxChannelDifference(decoded->theMap->qimage(), fx->theMap->qimage()), 0);
    // The decoded values are checked before this call and the panel after it, since the well and
    // the check box are expected to show them once loading is completed.
    decoded->completeInit();
    ASSERT_TRUE(decoded->theImageWell);
    EXPECT_EQ(decoded->theImageWell->image(), decoded->theMap) << "the well shows the decoded map";
    EXPECT_TRUE(decoded->view()->findChild<QCheckBox*>(QStringLiteral("tilize"))->isChecked());
}
