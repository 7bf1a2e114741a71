/*
 * Checks ten distortion effects against one table, so a further type is covered by adding a row. A
 * row holds the expected word, interface file, size flag and defaults, a factory, and a direct
 * kernel call that produces the reference picture. newEffect turns a row into a ready effect; the
 * first two tests walk the table, one checking properties and panel, the other comparing applied
 * pixels with the reference. The hole's colour and the archive round trip have tests of their own,
 * because the table covers neither.
 */
#include "effects/UDistortFx.h"

#include "effects/FxArchiveClasses.h"
#include "effects/bendCtx.h"
#include "effects/bumpCtx.h"
#include "effects/holeCtx.h"
#include "effects/kaleidoscopeCtx.h"
#include "effects/linearBumpCtx.h"
#include "effects/opArtCtx.h"
#include "effects/pinchCtx.h"
#include "effects/splashCtx.h"
#include "effects/twirlCtx.h"
#include "effects/vortexCtx.h"
#include "platform/appkit/NSColorWell.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// s1 … s6 set before applying, all different so that a swapped argument shows.
constexpr float kProbe[6] = {37, 61, 44, 72, 23, 15};

// The expectations are written out here rather than read from the effect, so a default changed in
// an effect class fails until its row is changed too.
struct TypeCase {
    const char* word;
    const char* nib;
    std::function<std::shared_ptr<TFxGeneric>()> make;
    bool sizeDependent;
    // Values of s1 onwards. The length is also the number of parameters: for the hole, with three
    // values, slider3 must exist, slider4 must not, and s4 to s6 must read 0.
    std::vector<float> defaults;
    // The kernel the type should run for the probe values.
    std::function<void(CGContext*)> kernel;
};

template <class T>
std::function<std::shared_ptr<TFxGeneric>()> maker()
{
    // Makes a new object on each call, so values set in one test can't reach another.
    return [] { return std::make_shared<T>(); };
}

const std::vector<TypeCase>& typeCases()
{
    // The kernel lambdas copy this pointer, and kProbe has static storage, so they stay valid
    // after the function has returned.
    const float* p = kProbe;
    // Built once, on the first call. The hole's kernel also needs a colour: its row passes 0, 0,
    // 0, 1, the opaque black that a new hole starts with.
    static const std::vector<TypeCase> cases{
        {"bend", "fxBend", maker<TFxBend>(), true, {50, 50, 10, 0},
         [p](CGContext* c) { BENDCTX_BENDFX(c, p[0], p[1], p[2], p[3]); }},
        {"bump", "fxBump", maker<TFxBump>(), true, {50, 50, 50, 0},
         [p](CGContext* c) { BUMPCTX_BUMPFX(c, p[0], p[1], p[2], p[3]); }},
        {"hole", "fxHole", maker<TFxHole>(), false, {50, 50, 50},
         [p](CGContext* c) { HOLECTX_HOLEFX(c, true, p[0], p[1], p[2], 0, 0, 0, 1); }},
        {"linearBump", "fxLinearBump", maker<TFxLinearBump>(), false, {50, 50, 50, 50, 0},
         [p](CGContext* c) { LINEARBUMPCTX_LINEARBUMPFX(c, p[0], p[1], p[2], p[3], p[4]); }},
        {"pinch", "fxPinch", maker<TFxPinch>(), false, {50, 50, 50, 30},
         [p](CGContext* c) { PINCHCTX_PINCHFX(c, p[0], p[1], p[2], p[3]); }},
        {"splash", "fxSplash", maker<TFxSplash>(), false, {50, 50, 50},
         [p](CGContext* c) { SPLASHCTX_SPLASHFX(c, p[0], p[1], p[2]); }},
        {"twirl", "fxTwirl", maker<TFxTwirl>(), false, {50, 50, 50, 30},
         [p](CGContext* c) { TWIRLCTX_TWIRLFX(c, p[0], p[1], p[2], p[3]); }},
        {"vortex", "fxVortex", maker<TFxVortex>(), false, {50, 50, 50, 30},
         [p](CGContext* c) { VORTEXCTX_VORTEXFX(c, p[0], p[1], p[2], p[3]); }},
        {"kaleidoscope", "fxKaleidoscope", maker<TFxKaleidoscope>(), false, {50, 50, 50, 30},
         [p](CGContext* c) { KALEIDOSCOPECTX_KALEIDOSCOPEFX(c, p[0], p[1], p[2], p[3]); }},
        {"opArt", "fxOpArt", maker<TFxOpArt>(), true, {50, 50, 50, 30},
         [p](CGContext* c) { OPARTCTX_OPARTFX(c, p[0], p[1], p[2], p[3]); }},
    };
    return cases;
}

std::shared_ptr<TFxGeneric> newEffect(const TypeCase& type)
{
    auto fx = type.make();
    // The panel's file name comes from the effect itself. The defaults follow, and the first test
    // then expects them both in the s properties and on the slider.
    fx->initWithNibName(fx->myNibName());
    fx->setDefaultValues();
    return fx;
}

// i counts from 0 and the properties from 1, so i = 2 reads s3.
float slider(const TFxGeneric& fx, int i) { return fx.property(("s" + std::to_string(i + 1)).c_str()).toFloat(); }

class DistortFx : public ::testing::Test {
protected:
    // The fakes are shared state; the archive test's check for no alerts relies on starting from
    // an empty list.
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
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(slider(*fx, i), i < int(type.defaults.size()) ? type.defaults[size_t(i)] : 0) << type.word << " s" << i + 1;
        // The panel has one slider per parameter, showing its default.
        const QSlider* last = fx->view()->findChild<QSlider*>(QStringLiteral("slider%1").arg(type.defaults.size()));
        // ASSERT rather than EXPECT, since the next line dereferences the slider.
        ASSERT_NE(last, nullptr) << type.word;
        EXPECT_EQ(last->value(), int(type.defaults.back())) << type.word;
        EXPECT_EQ(fx->view()->findChild<QSlider*>(QStringLiteral("slider%1").arg(type.defaults.size() + 1)), nullptr);
    }
}

TEST_F(DistortFx, ApplyingRunsTheKernelWithTheSliders)
{
    const QImage picture = gradientImage(48, 32);
    for (const TypeCase& type : typeCases()) {
        const auto fx = newEffect(type);
        // Sets all six, also for types that use fewer; a row's kernel picks out the ones its type
        // should read.
        for (int i = 0; i < 6; ++i)
            fx->setProperty(("s" + std::to_string(i + 1)).c_str(), kProbe[i]);
        CGContextRef applied = contextWithImage(picture);
        fx->applyFxToContext(applied);
        // A second context from the same picture, so the reference isn't distorted twice.
        CGContextRef expected = contextWithImage(picture);
        type.kernel(expected);
        EXPECT_EQ(*CGBitmapContextGetQImage(applied), *CGBitmapContextGetQImage(expected)) << type.word;
        // Without this, an effect and a kernel that both did nothing would pass the comparison
        // above.
        EXPECT_GT(maxChannelDifference(*CGBitmapContextGetQImage(applied), picture), 0) << type.word;
        // A null context must be accepted; reaching the next row is the check.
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
    // About 49 across and 24 up from the centre, a distance of roughly 54.6, so well outside the
    // radius of 35.4.
    EXPECT_EQ(CGBitmapContextGetQImage(white)->pixel(1, 1), qRgb(255, 255, 255));

    // Replacing the field alone must be enough: the effect isn't initialised again, and the next
    // apply has to pick up the new colour.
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
    // Differs from the default of 50, as s4 = 81 below differs from 30, so a decoder that only
    // restored defaults would fail. The numbers and colour parts have exact binary forms, which
    // allows comparing with ==.
    hole->setProperty("s3", 12.5f);
    hole->color1 = NSColor::colorWithDeviceRed(0.25, 0.5, 1, 1);
    auto opArt = std::make_shared<TFxOpArt>();
    opArt->initWithNibName(opArt->myNibName());
    opArt->setDefaultValues();
    opArt->setProperty("s4", 81.0f);

    const ArchiveResult archive = NSKeyedArchiver::archivedDataWithRootObject(
        QVariantList{QVariant::fromValue(NSCodingRef(hole)), QVariant::fromValue(NSCodingRef(opArt))});
    ASSERT_EQ(archive.error, QString());
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(archive.data, fxArchiveClasses());
    ASSERT_EQ(result.error, QString());
    const QVariantList list = result.object.toList();
    ASSERT_EQ(list.size(), 2);
    // The cast gives null unless the decoded object really is of this class, so it checks the type
    // as well as the value.
    auto decodedHole = std::dynamic_pointer_cast<TFxHole>(list[0].value<NSCodingRef>());
    auto decodedOpArt = std::dynamic_pointer_cast<TFxOpArt>(list[1].value<NSCodingRef>());
    ASSERT_TRUE(decodedHole && decodedOpArt);
    EXPECT_EQ(decodedHole->s3, 12.5f);
    ASSERT_TRUE(decodedHole->color1);
    EXPECT_EQ(*decodedHole->color1, *hole->color1);
    EXPECT_EQ(decodedOpArt->s4, 81.0f);
    // One size dependent type and one that isn't; the test sets neither flag, so both must come
    // out right after decoding.
    EXPECT_TRUE(decodedOpArt->isSizeDependent);
    EXPECT_FALSE(decodedHole->isSizeDependent);
    EXPECT_TRUE(alerts().shown.isEmpty()) << "every type names its interface file";
}
