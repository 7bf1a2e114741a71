// The base that blends and frames share, through both sides, on types of the
// tests' own so that nothing here depends on a registry row.

#include "effects/stack/FxPanelBuilder.h"
#include "overlays/UBlendObjects.h"
#include "overlays/UFrameObjects.h"
#include "platform/appkit/NSColorWell.h"
#include "support/MapKeyedCoder.h"
#include "support/fakes.h"
#include "support/overlaytestutils.h"
#include "support/testutils.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using testsupport::ChangeRecorder;
using testsupport::MapKeyedCoder;
using testsupport::OverlayParameters;
using testsupport::parametersOf;

NSColorRef rgb(double r, double g, double b, double a = 1) { return NSColor::colorWithDeviceRed(r, g, b, a); }

// The two names become the panel's name outlet and its reset button, which is how one builder
// serves both blends and frames. The reset name must be the one that side uses: the tests look the
// button up by it and click it.
std::unique_ptr<QWidget> testPanel(const char* nameOutlet, const char* reset)
{
    // The row offers nine labels and a 4, yet the panel test below finds neither a slider9 nor a
    // color4Well: an overlay panel stops at eight sliders and three wells.
    const FxPanelRow row{
        QStringLiteral("testPanel"), QStringLiteral("Test"), {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 4};
    return buildPanel(row, overlayPanelChrome(QString::fromLatin1(nameOutlet), QString::fromLatin1(reset)));
}

// Defaults s1 … s6 = 10 … 60 and three colours.
template <class Side>
void giveTestDefaults(Side& o, QPointer<NSColorWell> (&wells)[3])
{
    o.myProductname = QStringLiteral("test");
    // Sets the sliders by property name, so i = 3 writes 30 to s3. s7 and s8 are left alone on
    // purpose of the tests: they show what a reset keeps and what decoding falls back to when a
    // type names no default.
    for (int i = 1; i <= 6; ++i)
        o.setProperty(QStringLiteral("s%1").arg(i).toLatin1(), 10.0f * float(i));
    NSColorRef* colours[] = {&o.color1, &o.color2, &o.color3};
    const NSColorRef defaults[] = {rgb(1, 1, 1), rgb(0, 0, 0), rgb(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        *colours[i] = defaults[i];
        // The wells are null until the panel is loaded, and defaults are also set on objects that
        // have no panel, as in decoding. The colours are stored either way.
        if (wells[i])
            wells[i]->setColor(defaults[i]);
    }
}

// A blend with a known panel and known defaults. Q_OBJECT in a .cpp file needs the .moc include at
// the end of the file; without it the class has no meta-object and does not link.
class TBlendTest : public TBlendGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("blendTest"); }
    void loadView() override { setView(testPanel("blendName", "resetblend")); }
    void setDefaultValues() override
    {
        QPointer<NSColorWell> wells[3]{color1Well, color2Well, color3Well};
        giveTestDefaults(*this, wells);
    }
};

// The frame twin of TBlendTest: same defaults, but its own outlet and reset names, so that both
// sides run through the shared base.
class TFrameTest : public TFrameGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("frameTest"); }
    void loadView() override { setView(testPanel("frameName", "resetFrame")); }
    void setDefaultValues() override
    {
        QPointer<NSColorWell> wells[3]{color1Well, color2Well, color3Well};
        giveTestDefaults(*this, wells);
    }
};

// Extends a copy of the regular list. Each key has to match the class name written in the archive,
// and the function beside it builds the object; a type without an entry is refused, as the last
// test shows.
NSKeyedUnarchiver::AllowedClasses withTestTypes()
{
    NSKeyedUnarchiver::AllowedClasses classes = overlayArchiveClasses();
    classes.insert(QStringLiteral("TBlendTest"), &TOverlayGeneric::initWithCoder<TBlendTest>);
    classes.insert(QStringLiteral("TFrameTest"), &TOverlayGeneric::initWithCoder<TFrameTest>);
    return classes;
}

// Gives an invalid QColor for a missing well or an empty one, so a comparison with a real colour
// fails instead of dereferencing null.
QColor shown(const NSColorWell* well) { return well && well->color() ? well->color()->toQColor() : QColor(); }

class OverlayObjects : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
    // One recorder for each side, so a test can also show that the other side stayed silent. Each
    // string must equal the posted notification's name letter for letter, or the recorder hears
    // nothing.
    ChangeRecorder blendChanges{QStringLiteral("blendHasChanged")};
    ChangeRecorder frameChanges{QStringLiteral("fameHasChanged")};
};

} // namespace

TEST_F(OverlayObjects, BaseClassesGiveTheGenericDefaultsAndDrawNothing)
{
    TBlendGeneric blend;
    TFrameGeneric frame;
    for (TOverlayGeneric* o : {static_cast<TOverlayGeneric*>(&blend), static_cast<TOverlayGeneric*>(&frame)}) {
        SCOPED_TRACE(o->archiveClassName().toStdString());
        // init alone leaves all eight parameters at zero and the colours null; only
        // setDefaultValues below raises s1 to 20.
        o->init();
        EXPECT_EQ(parametersOf(*o), OverlayParameters{});
        EXPECT_FALSE(o->color1 || o->color2 || o->color3 || o->requiresLoadCompletion || o->isViewLoaded());
        o->setDefaultValues();
        EXPECT_EQ(parametersOf(*o), (OverlayParameters{20, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(o->myProductname, QStringLiteral("generic"));
        EXPECT_FALSE(o->isSizeDependent);
        EXPECT_EQ(o->getProductID(), 1402u);
        // This null name is what makes encoding a base object warn in the next test.
        EXPECT_TRUE(o->myNibName().isNull());
        EXPECT_FALSE(o->requiresImageTransformation());
    }
    // The base drawing methods must leave these six white pixels as they are, and must also accept
    // a null context.
    CGContextRef layer = testsupport::whiteContext(3, 2);
    const std::vector<QRgb> before = testsupport::contextPixels(layer);
    blend.applyBlendToContext(layer);
    blend.applyImageTransformationForBlend(layer);
    frame.applyFrameToContext(layer);
    frame.applyImageTransformationForFrame(layer);
    EXPECT_EQ(testsupport::contextPixels(layer), before);
    blend.applyBlendToContext(nullptr);
    frame.applyFrameToContext(nullptr);
    EXPECT_TRUE(blendChanges.posted.isEmpty() && frameChanges.posted.isEmpty());
}

TEST_F(OverlayObjects, AnObjectWithoutItsInterfaceFileWarnsAndEncodesAllTheSame)
{
    TBlendGeneric blend;
    blend.setDefaultValues();
    blend.s8 = 6.5f;
    blend.color2 = rgb(0, 1, 0);
    MapKeyedCoder coder;
    blend.encodeWithCoder(coder);
    // The warning does not stop the encoding: the parameters and the one colour that is set are in
    // the coder afterwards. color1 was never set and so leaves no valid value.
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Effect does not know itself"));
    EXPECT_EQ(testsupport::alerts().shown[0].message,
              QStringLiteral("This effect requires the myNibName proc to be overriden."));
    EXPECT_EQ(coder.values.value(QStringLiteral("s1")).toFloat(), 20.0f);
    EXPECT_EQ(coder.values.value(QStringLiteral("s8")).toFloat(), 6.5f);
    EXPECT_TRUE(coder.values.value(QStringLiteral("color2")).isValid());
    EXPECT_FALSE(coder.values.value(QStringLiteral("color1")).isValid());

    // Clears the alert of the first half; otherwise the check for no alerts could not tell the two
    // objects apart.
    testsupport::resetFakes();
    TFrameTest named;
    named.encodeWithCoder(coder);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(OverlayObjects, LoadedPanelHasEightSlidersThreeWellsAResetAndPointsBackToItsObject)
{
    auto blend = std::make_shared<TBlendTest>();
    blend->initWithNibName(blend->myNibName());
    EXPECT_FALSE(blend->isViewLoaded());
    UBLENDOBJECTS_LOADBLEND(blend.get());
    // A null object is accepted and does nothing that the checks below would notice.
    UBLENDOBJECTS_LOADBLEND(nullptr);
    QWidget* panel = blend->viewIfLoaded();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->property("myMaster").value<QObject*>(), blend.get());
    EXPECT_TRUE(blend->blendName);
    const std::array sliders{blend->slider1, blend->slider2, blend->slider3, blend->slider4,
                             blend->slider5, blend->slider6, blend->slider7, blend->slider8};
    // ASSERT ends the test at a missing slider, before slider6 and slider8 are dereferenced
    // further down.
    for (std::size_t i = 0; i < sliders.size(); ++i)
        ASSERT_TRUE(sliders[i]) << i;
    EXPECT_FALSE(panel->findChild<QSlider*>(QStringLiteral("slider9")));
    EXPECT_FALSE(panel->findChild<NSColorWell*>(QStringLiteral("color4Well")));
    EXPECT_TRUE(blend->color3Well && blend->sName6);
    // Blue and 60 are the type's defaults for color3 and s6, so loading has carried the defaults
    // into the controls as well as the fields.
    EXPECT_EQ(shown(blend->color3Well), QColor(Qt::blue));
    EXPECT_EQ(blend->slider6->value(), 60);
    // These buttons belong to the effect stack's panels; an overlay stands alone and must not
    // inherit them from the shared builder.
    for (const char* stackButton : {"moveFxUp", "moveFxDown", "removeFX", "resetFX"})
        EXPECT_FALSE(panel->findChild<QAbstractButton*>(QString::fromLatin1(stackButton))) << stackButton;

    blend->slider8->setValue(33);
    EXPECT_EQ(blend->s8, 33.0f);
    // Exactly one entry: moving the slider posted once, and loading the panel before it posted
    // nothing.
    EXPECT_EQ(blendChanges.posted, QList<QObject*>{blend.get()});
    EXPECT_TRUE(frameChanges.posted.isEmpty());
}

TEST_F(OverlayObjects, ResetGivesTheDefaultsKeepsTheRestAndPostsOnce)
{
    auto blend = std::make_shared<TBlendTest>();
    blend->initWithNibName(blend->myNibName());
    UBLENDOBJECTS_LOADBLEND(blend.get());
    testsupport::setParameters(*blend, {77, 77, 77, 77, 77, 77, 77, 77});
    blend->color1 = rgb(1, 0, 0);
    // Forgets whatever the set-up may have posted, so that the count below belongs to the reset
    // alone.
    blendChanges.posted.clear();
    auto* reset = blend->view()->findChild<QAbstractButton*>(QStringLiteral("resetblend"));
    ASSERT_TRUE(reset);
    // Clicks the real button rather than calling the slot, which tests the panel's wiring too.
    reset->click();
    EXPECT_EQ(parametersOf(*blend), (OverlayParameters{10, 20, 30, 40, 50, 60, 77, 77}));
    EXPECT_EQ(blend->slider1->value(), 10);
    EXPECT_EQ(*blend->color1, *rgb(1, 1, 1));
    // The reset moves several sliders and sets three wells, yet must post one change and not one
    // for each control.
    EXPECT_EQ(blendChanges.posted, QList<QObject*>{blend.get()});

    auto frame = std::make_shared<TFrameTest>();
    frame->initWithNibName(frame->myNibName());
    UFRAMEOBJECTS_LOADFRAME(frame.get());
    frame->s7 = 5;
    frame->resetFrame();
    frame->frameSettingChanged();
    EXPECT_EQ(frame->s7, 5.0f);
    // One post comes from resetFrame and one from frameSettingChanged.
    EXPECT_EQ(frameChanges.posted, (QList<QObject*>{frame.get(), frame.get()}));
}

TEST_F(OverlayObjects, AChosenColourIsStoredAndPostedWithItsObject)
{
    auto frame = std::make_shared<TFrameTest>();
    frame->initWithNibName(frame->myNibName());
    UFRAMEOBJECTS_LOADFRAME(frame.get());
    const NSColorRef before1 = frame->color1, before3 = frame->color3;
    const NSColorRef chosen = rgb(0.2, 0.4, 0.6, 0.5);
    frame->color2Well->chooseColor(chosen);
    // Compares references, not colour values: the field holds the very object the well was given,
    // alpha of 0.5 included.
    EXPECT_EQ(frame->color2, chosen);
    EXPECT_EQ(frame->color1, before1);
    EXPECT_EQ(frame->color3, before3);
    EXPECT_EQ(frameChanges.posted, QList<QObject*>{frame.get()});
    EXPECT_TRUE(blendChanges.posted.isEmpty());

    // Without a sender there is no colour to take, so the field stays and no second change is
    // posted.
    frame->color3changed(nullptr);
    EXPECT_EQ(frame->color3, before3);
    EXPECT_EQ(frameChanges.posted.size(), 1);
}

TEST_F(OverlayObjects, ADecodedObjectShowsItsColoursOnceCompletedAndOnlyOnce)
{
    auto frame = std::make_shared<TFrameTest>();
    frame->initWithNibName(frame->myNibName());
    UFRAMEOBJECTS_LOADFRAME(frame.get());
    // 180 lies beyond the slider's end at 100. The field must survive the archive as 180, while
    // the slider can only show 100.
    testsupport::setParameters(*frame, {1, 2, 3, 4, 5, 6, 7.25f, 180});
    frame->color1 = rgb(1, 0, 0);
    frame->color2 = rgb(0, 1, 0, 0.5);

    const auto [object, error] = testsupport::roundTripOverlay(frame, withTestTypes());
    EXPECT_EQ(error, QString());
    auto decoded = std::dynamic_pointer_cast<TFrameTest>(object);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(parametersOf(*decoded), parametersOf(*frame));
    EXPECT_TRUE(decoded->requiresLoadCompletion);
    EXPECT_FALSE(decoded->isViewLoaded());
    EXPECT_EQ(decoded->nibName(), QStringLiteral("frameTest"));

    // Asking for the view loads the panel. This has to come before completeInit, which fills the
    // wells with the decoded colours and needs them to exist.
    ASSERT_TRUE(decoded->view());
    decoded->completeInit();
    EXPECT_FALSE(decoded->requiresLoadCompletion);
    EXPECT_EQ(shown(decoded->color1Well), QColor(Qt::red));
    EXPECT_EQ(shown(decoded->color2Well), rgb(0, 1, 0, 0.5)->toQColor());
    EXPECT_EQ(shown(decoded->color3Well), QColor(Qt::blue));
    EXPECT_EQ(decoded->slider8->value(), 100);

    // Black stands for a later change in the panel. If the second completeInit ran in full, it
    // would put the decoded red back.
    decoded->color1Well->setColor(rgb(0, 0, 0));
    decoded->completeInit();
    EXPECT_EQ(shown(decoded->color1Well), QColor(Qt::black));
    // Loading and completing a document is not an edit, so nothing is posted, even though the
    // controls were set.
    EXPECT_TRUE(frameChanges.posted.isEmpty());
}

// The sliders' range is only nominal; only what cannot be drawn is replaced.
TEST_F(OverlayObjects, DecodingReplacesNonFiniteValuesAndMissingColoursByTheTypesDefaults)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    MapKeyedCoder coder;
    // The first three fall back to 10, 20 and 30. 250 and -3 are outside the sliders but finite,
    // so they stay. The NaN in s7 becomes 0, because the test type sets no default there.
    const float stored[] = {std::nanf(""), inf, -inf, 250, -3, 0.5f, std::nanf(""), 8};
    for (int i = 0; i < 8; ++i)
        coder.encodeFloat(QStringLiteral("s%1").arg(i + 1), stored[i]);
    coder.encodeObject(QStringLiteral("color2"), QVariant::fromValue(NSCodingRef(rgb(1, 0, 0))));
    // Three cases in one coder: color1 is absent and color3 has the wrong type, so both take their
    // defaults, white and blue; color2 is a real colour and is kept.
    coder.encodeObject(QStringLiteral("color3"), QStringLiteral("not a colour"));
    // Calls the decoder directly, so no archive and no class list take part.
    auto blend = std::dynamic_pointer_cast<TBlendTest>(TOverlayGeneric::initWithCoder<TBlendTest>(coder));
    ASSERT_TRUE(blend);
    EXPECT_EQ(parametersOf(*blend), (OverlayParameters{10, 20, 30, 250, -3, 0.5f, 0, 8}));
    EXPECT_EQ(*blend->color1, *rgb(1, 1, 1));
    EXPECT_EQ(*blend->color2, *rgb(1, 0, 0));
    EXPECT_EQ(*blend->color3, *rgb(0, 0, 1));
}

// Far enough for any look; near enough that every mask still draws.
TEST_F(OverlayObjects, DecodingHoldsParametersToAHundredTimesTheSlidersRange)
{
    MapKeyedCoder coder;
    // Covers both sides of the limit: ±10000 itself and 9999.5 pass unchanged, -10000.5 becomes
    // -10000. 3.4e38 is close to the largest float but still finite, so it is held to 10000 rather
    // than replaced by a default.
    const float stored[] = {1e30f, -1e30f, 10000, -10000.5f, 9999.5f, -250, 12345, 3.4e38f};
    for (int i = 0; i < 8; ++i)
        coder.encodeFloat(QStringLiteral("s%1").arg(i + 1), stored[i]);
    auto blend = std::dynamic_pointer_cast<TBlendTest>(TOverlayGeneric::initWithCoder<TBlendTest>(coder));
    ASSERT_TRUE(blend);
    EXPECT_EQ(parametersOf(*blend), (OverlayParameters{10000, -10000, 10000, -10000, 9999.5f, -250, 10000, 10000}));
}

TEST_F(OverlayObjects, AnArchiveNamingATypeOutsideTheListIsRefused)
{
    auto blend = std::make_shared<TBlendTest>();
    blend->setDefaultValues();
    // Without withTestTypes() the regular list applies, which does not know the test's type. The
    // result is a null object and an error naming the class.
    const auto [object, error] = testsupport::roundTripOverlay(blend);
    EXPECT_FALSE(object);
    EXPECT_TRUE(error.contains(QStringLiteral("unknown class “TBlendTest”"))) << error.toStdString();
    // Colours are archived as objects of their own, so their class must be on the list too.
    EXPECT_TRUE(overlayArchiveClasses().contains(QStringLiteral("NSColor")));
}

#include "OverlayObjectsTest.moc"
