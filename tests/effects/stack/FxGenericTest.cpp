/*
 * Exercises the common base of the effects: parameters bound to a panel, reset, the panel's
 * buttons, change notifications and archiving. Two small effect types and a fake stack stand in
 * for the real surroundings, and the fixture collects the sender of each fxHasChanged notification
 * so tests can count them. newFx builds an effect with its panel and defaults, and roundTrip sends
 * one through the archive and back. Because Q_OBJECT classes are defined in this source file, its
 * moc output has to be included at the end.
 */
#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/TFxStackActions.h"
#include "effects/stack/UFxGeneric.h"

#include "platform/appkit/NSColorWell.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "support/MapKeyedCoder.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A size-dependent type whose defaults name only s1 and s2, on the generic panel.
class TFxTwoSliders : public TFxGeneric {
    Q_OBJECT

public:
    // A type that names its panel here can be encoded without a warning, and its decoded copy
    // loads the same panel again.
    QString myNibName() const override { return QStringLiteral("fxGeneric"); }
    void setDefaultValues() override
    {
        myProductname = QStringLiteral("twosliders");
        // Parameters are set by name, from an int or a float. Those not named here must survive a
        // reset, which the reset test relies on.
        setValueForKey("s1", 10);
        setValueForKey("s2", 30.0f);
        isSizeDependent = true;
    }
};

// A colour type whose panel holds the six wells.
class TFxColors : public TFxGenericColor {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxColors"); }
    void loadView() override
    {
        // Builds the panel in code instead of loading it by name. The object names color1Well to
        // color6Well must match the well members, since the tests reach the wells through those.
        // The layout makes each well a child of the panel, which then owns it.
        auto panel = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(panel.get());
        for (int i = 1; i <= 6; ++i) {
            auto* well = new NSColorWell;
            well->setObjectName(QStringLiteral("color%1Well").arg(i));
            layout->addWidget(well);
        }
        setView(std::move(panel));
    }
    void setDefaultValues() override
    {
        myProductname = QStringLiteral("colors");
        // Only the first two colours get a default. The others stay null, so the tests can tell an
        // unset colour from a stored one.
        setDefaultColor(color1, color1Well, 1, 0, 0);
        setDefaultColor(color2, color2Well, 0, 1, 0);
    }
};

// Stands in for the effect stack manager as the panels' superview.
class FakeStack : public QWidget, public TFxStackActions {
public:
    void moveFxUp(TFxGeneric* fx) override { calls.append({QStringLiteral("moveFxUp"), fx}); }
    void moveFxDown(TFxGeneric* fx) override { calls.append({QStringLiteral("moveFxDown"), fx}); }
    void removeFX(TFxGeneric* fx) override
    {
        // The call is recorded first because dropping the hold may destroy the effect. The stored
        // pointer may then dangle and is good for comparison only.
        calls.append({QStringLiteral("removeFX"), fx});
        held.reset();
    }
    QList<std::pair<QString, TFxGeneric*>> calls;
    // The stack's hold on the effect, given up on removal.
    TFxGenericRef held;
};

template <class T>
std::shared_ptr<T> newFx(const QString& nibName)
{
    auto fx = std::make_shared<T>();
    // The panel is loaded before the defaults are set, so the defaults can reach the sliders and
    // colour wells that are already there.
    fx->initWithNibName(nibName);
    fx->setDefaultValues();
    return fx;
}

template <class T>
std::shared_ptr<T> roundTrip(const TFxGenericRef& fx, NSKeyedUnarchiver::AllowedClasses classes)
{
    // Errors are reported but do not stop the function, and the final cast gives null when the
    // result is of another type. Callers therefore assert the returned pointer before using it.
    const ArchiveResult archive = NSKeyedArchiver::archivedDataWithRootObject(QVariant::fromValue(NSCodingRef(fx)));
    EXPECT_EQ(archive.error, QString());
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(archive.data, classes);
    EXPECT_EQ(result.error, QString());
    return std::dynamic_pointer_cast<T>(result.object.value<NSCodingRef>());
}

// A missing well and a well without a colour both give an invalid QColor, which is unequal to any
// valid colour, so such a well fails a comparison instead of crashing it.
QColor wellColor(const NSColorWell* well) { return well && well->color() ? well->color()->toQColor() : QColor(); }

class FxGeneric : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        // Records the sender of each notification in order. Tests use the list both to see who
        // posted and to make sure that one action posts once.
        NSNotificationCenter::defaultCenter().addObserver(
            &observer, QStringLiteral("fxHasChanged"),
            [this](QObject* object, const QVariantMap&) { posted.append(object); });
    }

    QObject observer;
    QList<QObject*> posted;
};

} // namespace

TEST_F(FxGeneric, GenericEffectDefaultsAndIdentity)
{
    auto fx = newFx<TFxGeneric>(QStringLiteral("fxGeneric"));
    EXPECT_EQ(fx->myProductname, QStringLiteral("generic"));
    EXPECT_EQ(fx->s1, 20.0f);
    EXPECT_FALSE(fx->isSizeDependent);
    EXPECT_FALSE(fx->requiresLoadCompletion);
    EXPECT_EQ(fx->getProductID(), 1402u);
    // The name passed to initWithNibName does not become myNibName. The encoding test below
    // depends on this to provoke its warning.
    EXPECT_TRUE(fx->myNibName().isNull());
    EXPECT_EQ(fx->archiveClassName(), QStringLiteral("TFxGeneric"));
    // Loading the panel and setting defaults must not count as a change by the user.
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(FxGeneric, GenericEffectMixesInTheAverageGrey)
{
    // s1 is the percentage of grey mixed in. Blue 255 averages to 85, so at 50 the empty channels
    // get 42.5, cut to 42, and blue gets (255 + 85) / 2 = 170.
    struct Case {
        float s1;
        QRgb in;
        QRgb out;
    } cases[] = {
        {0, qRgb(30, 60, 90), qRgb(30, 60, 90)},
        {100, qRgb(30, 60, 90), qRgb(60, 60, 60)},
        {100, qRgb(0, 0, 255), qRgb(85, 85, 85)},
        {50, qRgb(0, 0, 255), qRgb(42, 42, 170)},
    };
    TFxGeneric fx;
    for (const Case& c : cases) {
        fx.s1 = c.s1;
        CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 7, 5), true);
        CGBitmapContextGetQImage(context)->fill(c.in);
        fx.applyFxToContext(context);
        const QImage* result = CGBitmapContextGetQImage(context);
        EXPECT_EQ(result->pixel(0, 0), c.out) << "s1 " << c.s1;
        // The opposite corner of the 7 by 5 picture shows that the mix reaches the last pixel of
        // the last row.
        EXPECT_EQ(result->pixel(6, 4), c.out) << "s1 " << c.s1;
    }
    // There is nothing to compare for a null context: the call only has to return.
    fx.applyFxToContext(nullptr);
}

TEST_F(FxGeneric, PanelIsLoadedAndItsSliderFollowsTheParameter)
{
    auto fx = newFx<TFxGeneric>(QStringLiteral("fxGeneric"));
    ASSERT_TRUE(fx->isViewLoaded());
    ASSERT_TRUE(fx->slider1);
    ASSERT_TRUE(fx->sName1);
    EXPECT_FALSE(fx->slider2);
    EXPECT_EQ(fx->slider1->value(), 20);

    fx->slider1->setValue(55);
    EXPECT_EQ(fx->s1, 55.0f);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0], fx.get());

    // A panel loaded again binds again; the old one is gone.
    QPointer<QSlider> old = fx->slider1;
    fx->loadView();
    EXPECT_NE(fx->slider1, old);
    // No event loop runs in the test, so deferred deletions have to be delivered by hand before
    // the old slider can be expected gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);
    // The new slider takes its position from s1, which was 55, and not from the default of 20.
    EXPECT_EQ(fx->slider1->value(), 55);

    auto bare = std::make_shared<TFxGeneric>();
    bare->init();
    EXPECT_TRUE(bare->isViewLoaded());
    EXPECT_FALSE(bare->slider1);
}

TEST_F(FxGeneric, ResetKeepsUnnamedParametersAndPostsOnce)
{
    auto fx = newFx<TFxTwoSliders>(QStringLiteral("fxGeneric"));
    // Writing the members directly posts nothing, so the single notification counted at the end
    // belongs to the click on reset.
    fx->s1 = 77;
    fx->s2 = 77;
    fx->s3 = 1;
    fx->s4 = 2;
    fx->s5 = 3;
    fx->s6 = 4;
    QAbstractButton* reset = fx->view()->findChild<QAbstractButton*>(QStringLiteral("resetFX"));
    ASSERT_TRUE(reset);
    reset->click();
    EXPECT_EQ(fx->s1, 10.0f);
    EXPECT_EQ(fx->s2, 30.0f);
    EXPECT_EQ(fx->slider1->value(), 10);
    // s3 to s6 are not named in the type's defaults and so keep the values given above.
    EXPECT_EQ((std::array{fx->s3, fx->s4, fx->s5, fx->s6}), (std::array{1.0f, 2.0f, 3.0f, 4.0f}));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0], fx.get());
}

TEST_F(FxGeneric, PanelButtonsReachTheStackWithTheEffect)
{
    auto fx = newFx<TFxGeneric>(QStringLiteral("fxGeneric"));
    // Without a stack around the panel the buttons do nothing.
    fx->moveFxUp();
    FakeStack stack;
    fx->view()->setParent(&stack);
    // The buttons are found by object name, so these names must agree with those in the panel. The
    // calls must arrive in the order of the clicks, each with the effect itself.
    for (const char* name : {"moveFxUp", "moveFxDown", "removeFX"})
        fx->view()->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
    ASSERT_EQ(stack.calls.size(), 3);
    EXPECT_EQ(stack.calls[0], std::make_pair(QStringLiteral("moveFxUp"), static_cast<TFxGeneric*>(fx.get())));
    EXPECT_EQ(stack.calls[1], std::make_pair(QStringLiteral("moveFxDown"), static_cast<TFxGeneric*>(fx.get())));
    EXPECT_EQ(stack.calls[2], std::make_pair(QStringLiteral("removeFX"), static_cast<TFxGeneric*>(fx.get())));
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(FxGeneric, RemovalThatEndsTheEffectLeavesItsPanelUntilTheClickIsDone)
{
    FakeStack stack;
    QPointer<QWidget> panel;
    {
        auto fx = newFx<TFxGeneric>(QStringLiteral("fxGeneric"));
        panel = fx->view();
        panel->setParent(&stack);
        // When this block ends, the stack holds the only reference, so removeFX destroys the
        // effect in the middle of the button's own click.
        stack.held = fx;
    }
    panel->findChild<QAbstractButton*>(QStringLiteral("removeFX"))->click();
    EXPECT_FALSE(stack.held);
    // The clicked button belongs to the panel and is still handling its click, so the panel must
    // outlive the effect. It is taken out of the stack at once and deleted only with the deferred
    // deletions.
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->parent());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
}

TEST_F(FxGeneric, EncodingWithoutInterfaceFileWarnsAndEncodesAnyway)
{
    auto fx = newFx<TFxGeneric>(QStringLiteral("fxGeneric"));
    QWidget window;
    // Placing the panel in a window lets the test check that the warning is attached to the window
    // around the panel.
    fx->view()->setParent(&window);
    fx->s6 = 6.5f;
    testsupport::MapKeyedCoder coder;
    fx->encodeWithCoder(coder);
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    const AlertRequest& sheet = testsupport::alerts().shown[0];
    EXPECT_EQ(sheet.headline, QStringLiteral("Effect does not know itself"));
    EXPECT_EQ(sheet.message, QStringLiteral("This effect requires the myNibName proc to be overriden."));
    EXPECT_EQ(sheet.sheetWindow, &window);
    EXPECT_EQ(coder.values.value(QStringLiteral("s1")).toFloat(), 20.0f);
    EXPECT_EQ(coder.values.value(QStringLiteral("s6")).toFloat(), 6.5f);
    // Exactly the six parameters are written, and the warning does not keep any of them out.
    EXPECT_EQ(coder.values.size(), 6);

    // Clears the first warning, so the empty list below speaks only for the type that does name
    // its panel.
    testsupport::resetFakes();
    newFx<TFxTwoSliders>(QStringLiteral("fxGeneric"))->encodeWithCoder(coder);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(FxGeneric, GenericEffectRoundTripsThroughTheArchive)
{
    auto fx = newFx<TFxGeneric>(QStringLiteral("fxGeneric"));
    // The values differ from one another, so two swapped parameters would show. They are compared
    // exactly, so the archive must keep the full float precision of 33.3.
    const std::array<float, 6> values{0.25f, 100, 33.3f, 0, 71, 5};
    for (int i = 0; i < 6; ++i)
        fx->setProperty(QStringLiteral("s%1").arg(i + 1).toLatin1(), values[i]);
    auto decoded = roundTrip<TFxGeneric>(fx, fxArchiveClasses());
    ASSERT_TRUE(decoded);
    EXPECT_EQ((std::array{decoded->s1, decoded->s2, decoded->s3, decoded->s4, decoded->s5, decoded->s6}), values);
    EXPECT_TRUE(decoded->isViewLoaded());
    // The generic type has no panel name, so its decoded copy gets a view without one.
    EXPECT_TRUE(decoded->nibName().isNull());
    EXPECT_TRUE(decoded->requiresLoadCompletion);
    // Decoding leaves the effect waiting for this second step, which clears the flag.
    decoded->completeInit();
    EXPECT_FALSE(decoded->requiresLoadCompletion);
}

TEST_F(FxGeneric, DecodedSizeDependentTypeKeepsItsTypeAndDecodedValues)
{
    auto fx = newFx<TFxTwoSliders>(QStringLiteral("fxGeneric"));
    fx->s1 = 64;
    // Zero is a real value: it must come back as 0 and not be replaced by the default of 30, just
    // as s1 must be 64 and not 10. The size-dependence flag is still set as the defaults set it.
    fx->s2 = 0;
    auto decoded =
        roundTrip<TFxTwoSliders>(fx, {{QStringLiteral("TFxTwoSliders"), &TFxGeneric::initWithCoder<TFxTwoSliders>}});
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->isSizeDependent);
    EXPECT_EQ(decoded->s1, 64.0f);
    EXPECT_EQ(decoded->s2, 0.0f);
    EXPECT_EQ(decoded->nibName(), QStringLiteral("fxGeneric"));
    ASSERT_TRUE(decoded->slider1);
    EXPECT_EQ(decoded->slider1->value(), 64);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(FxGeneric, DecodedColourEffectShowsItsColoursOncePlaced)
{
    auto fx = newFx<TFxColors>(QStringLiteral("fxColors"));
    EXPECT_EQ(wellColor(fx->color1Well), QColor(Qt::red));
    EXPECT_EQ(wellColor(fx->color2Well), QColor(Qt::green));
    fx->color3 = NSColor::colorWithDeviceRed(0.25, 0.5, 0.75, 1);
    fx->color6 = NSColor::colorWithDeviceRed(0, 0, 1, 0.5);

    NSKeyedUnarchiver::AllowedClasses classes = fxArchiveClasses();
    // The unarchiver creates an object by looking up its class name in this map, so the test's own
    // type has to be added to the standard entries.
    classes.insert(QStringLiteral("TFxColors"), &TFxGeneric::initWithCoder<TFxColors>);
    auto decoded = roundTrip<TFxColors>(fx, classes);
    ASSERT_TRUE(decoded);
    // The decoded colours are already held by the effect, but the wells stay empty until
    // completeInit copies them over. A colour that was never set stays null throughout.
    EXPECT_FALSE(decoded->color1Well->color());
    EXPECT_FALSE(decoded->color4);
    decoded->completeInit();
    EXPECT_EQ(wellColor(decoded->color1Well), QColor(Qt::red));
    EXPECT_EQ(wellColor(decoded->color3Well), QColor::fromRgbF(0.25f, 0.5f, 0.75f));
    // Decoding makes a new colour object, so the colours are compared by value and not by
    // reference.
    EXPECT_EQ(*decoded->color3, *fx->color3);
    EXPECT_EQ(wellColor(decoded->color6Well), QColor::fromRgbF(0, 0, 1, 0.5f));
    EXPECT_FALSE(decoded->color4Well->color());
}

TEST_F(FxGeneric, ChosenColourIsStoredAndPosted)
{
    auto fx = newFx<TFxColors>(QStringLiteral("fxColors"));
    const NSColorRef blue = NSColor::colorWithDeviceRed(0, 0, 1, 1);
    fx->color2Well->chooseColor(blue);
    // The effect takes the very colour that was chosen. The next check shows that the first colour
    // is still its red default, with no green in it.
    EXPECT_EQ(fx->color2, blue);
    EXPECT_EQ(fx->color1->greenComponent(), 0.0);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0], fx.get());

    // Colours 4 to 6 have no change action.
    fx->color4Well->chooseColor(blue);
    // The well may change, but the effect's own colour stays null and no further notification is
    // posted.
    EXPECT_FALSE(fx->color4);
    EXPECT_EQ(posted.size(), 1);
}

#include "FxGenericTest.moc"
