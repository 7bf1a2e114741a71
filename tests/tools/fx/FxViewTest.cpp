// The effects tool: the F/X view's three pictures and when each is rebuilt,
// its size warning, and the control panel's add menu over the stack manager.

#include "tools/fx/TFxView.h"

#include "document/model/globalImages.h"
#include "document/window/TMyDocument.h"
#include "effects/stack/FxRegistry.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "tools/fx/TFxControl.h"
#include "tools/fx/TFxManager.h"

#include <QMenu>
#include <QScrollArea>
#include <QSlider>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// What a menu item reads as, its shortcut marks taken out.
QString shown(const QAction* item) { return QString(item->text()).replace(QStringLiteral("&&"), QStringLiteral("&")); }

// Searches submenus as well, because findChildren descends; the first match in that order is
// returned, and null if there is none.
QAction* menuItem(const QMenu* menu, const QString& text)
{
    for (QAction* item : menu->findChildren<QAction*>())
        if (shown(item) == text)
            return item;
    return nullptr;
}

QImage pixels(const CGImageRef& image) { return image ? image->qimage() : QImage(); }

// Records the model's busy flag each time it is applied; changes nothing.
class BusyProbe : public TFxGeneric {
public:
    explicit BusyProbe(const TDataModel& model) : model_(model) {}
    void applyFxToContext(CGContext*) override { busyWhileApplied.append(model_.isWorking); }
    QList<bool> busyWhileApplied;

private:
    // A reference and not a copy, so the flag is read as it stands at that moment.
    const TDataModel& model_;
};

// The view and the control share one document and model, but neither is handed the other; a change
// made in the control's manager reaches the view as a notification.
class FxTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetFakes();
        GLOBALIMAGES_INITGLOBALIMAGES();
        model().setImage(CGImageCreateWithQImage(gradientImage(100, 80)), nullptr, QUrl());
        view.theData = document.theData;
        view.resize(120, 100); // the default crop, 80 × 64, fits at full size
        view.setUpShop(&document);
        control.theData = document.theData;
        control.resize(300, 400);
        control.setUpShop(&document);
    }

    TDataModel& model() { return *document.theData; }
    TFxManager& manager() { return *control.manager(); }
    TFxGeneric* addFx(const QString& action)
    {
        EXPECT_TRUE(manager().performAddAction(action));
        return model().theFxList.last().get();
    }
    // A 42 × 34 view shows the crop at half size.
    void shrinkView()
    {
        view.resize(42, 34);
        view.render();
    }

    // Declared first and so destroyed last, after the view and the control that were set up with
    // it.
    TMyDocument document;
    TFxView view;
    TFxControl control;
};

TEST_F(FxTool, RebuildShowsTheCropAtTheTargetSizeWithTheEffects)
{
    view.recalcFromScratch();

    ASSERT_TRUE(view.theCGCropped);
    EXPECT_EQ(CGImageGetWidth(view.theCGCropped), 80u);
    EXPECT_EQ(CGImageGetHeight(view.theCGCropped), 64u);
    const CGRect t = view.getTargetBounds();
    EXPECT_EQ(t.size.width, 80);
    EXPECT_EQ(t.size.height, 64);
    EXPECT_EQ(t.origin.x, 20) << "centred in the work bounds";
    // At full size no scaling is needed, so the sized picture matches the crop pixel for pixel.
    EXPECT_EQ(pixels(view.theCGSized), pixels(view.theCGCropped));
    EXPECT_EQ(pixels(view.theCGRendered), pixels(view.theCGSized)) << "no effects yet";
    EXPECT_FALSE(model().isWorking);
}

TEST_F(FxTool, AddingSepiaAndMovingItsSliderChangesThePictureAndRemovingItBringsItBack)
{
    view.recalcFromScratch();
    const QImage plain = pixels(view.theCGRendered);

    TFxGeneric* sepia = addFx(QStringLiteral("addSepiaFx"));
    EXPECT_EQ(pixels(view.theCGRendered), plain) << "sepia at intensity 0 changes nothing";
    // Moving the slider re-renders at once, with no call to the view.
    sepia->slider1->setValue(100);
    EXPECT_NE(pixels(view.theCGRendered), plain);

    sepia->removeFX();
    EXPECT_TRUE(model().theFxList.isEmpty());
    EXPECT_EQ(pixels(view.theCGRendered), plain);

    document.undoManager()->undo();
    EXPECT_NE(pixels(view.theCGRendered), plain) << "undo puts the sepia back";
}

TEST_F(FxTool, ASliderChangeReRendersFromTheSizedPictureWithoutReadingTheCropAgain)
{
    TFxGeneric* sepia = addFx(QStringLiteral("addSepiaFx"));
    view.recalcFromScratch();
    // Copies keep the old pictures alive, so that equality below means the same object and not a
    // reused address.
    const CGImageRef cropped = view.theCGCropped, sized = view.theCGSized;
    // Were the crop read again, the view would show black.
    model().setImage(solidPicture(100, 80, qRgb(0, 0, 0)), nullptr, QUrl());

    sepia->slider1->setValue(60);

    EXPECT_EQ(view.theCGCropped, cropped);
    EXPECT_EQ(view.theCGSized, sized);
    const QImage shown = pixels(view.theCGRendered);
    // The middle of the 80 × 64 picture; black there would mean that the replaced image had been
    // read.
    EXPECT_NE(shown.pixel(40, 32), qRgb(0, 0, 0));
    EXPECT_NE(shown, pixels(sized)) << "the sepia is applied";
    EXPECT_FALSE(model().isWorking);
}

TEST_F(FxTool, EachRenderingHoldsTheBusyFlagWhileTheEffectsRun)
{
    auto probe = std::make_shared<BusyProbe>(model());
    probe->init();
    // Put straight into the list, so no notice is posted and no rendering happens before the three
    // below.
    model().theFxList.append(probe);

    view.recalcFromScratch();
    view.render();
    probe->postChange();

    // One entry each for the rebuild, the direct render and the posted change.
    EXPECT_EQ(probe->busyWhileApplied, (QList<bool>{true, true, true}));
    EXPECT_FALSE(model().isWorking);
}

TEST_F(FxTool, OnlyChangesOfItsOwnDocumentReRender)
{
    view.recalcFromScratch();
    TMyDocument other;
    TFxManager otherManager;
    otherManager.theData = other.theData.get();
    otherManager.setUpShop(&other);
    QObject stranger;
    // Pictures are compared by identity here: a new rendering makes a new picture even when its
    // pixels are the same.
    const CGImageRef shown = view.theCGRendered;

    otherManager.performAddAction(QStringLiteral("addInvertFx"));
    other.theData->theFxList.first()->postChange();
    // Sent by an object that belongs to no document, then with no sender at all; neither may count
    // as a change of this one.
    NSNotificationCenter::defaultCenter().post(QStringLiteral("fxHasChanged"), &stranger);
    NSNotificationCenter::defaultCenter().post(QStringLiteral("fxHasChanged"));
    EXPECT_EQ(view.theCGRendered, shown);

    // The view's own manager must still get through, or the checks above would pass for a view
    // that listens to nothing.
    manager().postFXChange();
    EXPECT_NE(view.theCGRendered, shown);
}

TEST_F(FxTool, AViewThatIsGoneNoLongerListens)
{
    auto gone = std::make_unique<TFxView>();
    gone->theData = document.theData;
    gone->resize(50, 50);
    gone->recalcFromScratch();
    // Deleted before the change is posted; a subscription left behind would be called with a dead
    // object.
    gone.reset();

    addFx(QStringLiteral("addInvertFx"))->postChange(); // would reach a deleted view
    SUCCEED();
}

TEST_F(FxTool, ANewSizeRebuildsTheDerivedPicturesButKeepsTheCrop)
{
    view.recalcFromScratch();
    const CGImageRef cropped = view.theCGCropped;

    shrinkView();

    EXPECT_EQ(view.theCGCropped, cropped);
    // 80 × 64 halved is 40 × 32, two less than the view each way.
    EXPECT_EQ(CGImageGetWidth(view.theCGSized), 40u);
    EXPECT_EQ(CGImageGetHeight(view.theCGRendered), 32u);
    EXPECT_FALSE(model().isWorking);
}

TEST_F(FxTool, WithoutACropNothingRendersAndTheBusyFlagStaysClear)
{
    model().setImage(CGImageRef(), nullptr, QUrl());
    view.recalcFromScratch();
    EXPECT_FALSE(view.theCGCropped);
    model().setWorking(true); // left set by someone else: render clears it in every case
    view.render();
    EXPECT_FALSE(model().isWorking);
    view.fxHasChanged();
    EXPECT_FALSE(view.theCGSized || view.theCGRendered);
    EXPECT_FALSE(model().isWorking);
    EXPECT_TRUE(CGRectIsEmpty(view.getTargetBounds()));

    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixel(2, 2), qRgb(83, 83, 83)) << "the grey background of the empty state";
}

TEST_F(FxTool, TurnsAndMirrorsRebuildFromTheTurnedCrop)
{
    view.recalcFromScratch();
    view.turnLeft();
    EXPECT_EQ(CGImageGetWidth(view.theCGCropped), 64u);
    EXPECT_EQ(CGImageGetHeight(view.theCGCropped), 80u);

    const QImage before = pixels(view.theCGRendered);
    view.mirrorH(true, false);
    // At 64 × 80 the turned crop still fits the view at full size, so no scaling disturbs the
    // exact comparison.
    EXPECT_EQ(pixels(view.theCGRendered), before.mirrored(true, false));
}

TEST_F(FxTool, SwitchingOutReleasesThePictures)
{
    view.recalcFromScratch();
    view.didSwitchOut();
    EXPECT_FALSE(view.theCGCropped || view.theCGSized || view.theCGRendered);
}

TEST_F(FxTool, TheSizeWarningShowsOnlyWhenASizeDependentEffectIsShownAtAnotherSize)
{
    view.recalcFromScratch();
    addFx(QStringLiteral("addBumpFx")); // size-dependent
    EXPECT_FALSE(view.showsSizeWarning()) << "the crop is shown at its own size";

    shrinkView();
    EXPECT_TRUE(view.showsSizeWarning());
    const CGRect t = view.getTargetBounds(), sign = view.warningSignRect();
    EXPECT_EQ(CGRectGetMaxX(sign), CGRectGetMaxX(t) - 5);
    EXPECT_EQ(CGRectGetMaxY(sign), CGRectGetMaxY(t) - 5);
    EXPECT_EQ(sign.size.width, 24) << "half the sign's 48 pixels";

    // The target is 40 wide and the sign covers 11 to 35 from its left edge. Fifteen left of the
    // middle is 5, which misses.
    view.mouseDown(CGPointMake(CGRectGetMidX(t) - 15, CGRectGetMidY(t)));
    EXPECT_TRUE(alerts().shown.isEmpty()) << "a click beside the sign";
    view.mouseDown(CGPointMake(CGRectGetMidX(sign), CGRectGetMidY(sign)));
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown.first().headline, QStringLiteral("Export may look different than Screen Representation"));

    manager().removeFX(model().theFxList.first().get());
    // The view is still at half size; with the size-dependent effect gone, that alone is no cause
    // for a warning.
    EXPECT_FALSE(view.showsSizeWarning());
}

TEST_F(FxTool, ThePassePartoutIsDrawnInYellowOverThePicture)
{
    view.recalcFromScratch();
    const QImage plain = view.grab().toImage();
    // Only the model is changed; grab() paints anew, so the frame is read while painting and needs
    // no rebuild.
    model().passePartoutActive = true;
    model().pptWid = 4;
    model().pptHig = 3;
    const QImage framed = view.grab().toImage();

    int yellow = 0;
    for (int y = 0; y < framed.height(); ++y)
        for (int x = 0; x < framed.width(); ++x) {
            const QRgb p = framed.pixel(x, y);
            // Counts changed pixels only, and of these the ones whose red and green both exceed
            // blue by more than 40, which is what yellow over the picture looks like even when
            // blended.
            if (p != plain.pixel(x, y))
                yellow += qRed(p) > qBlue(p) + 40 && qGreen(p) > qBlue(p) + 40;
        }
    EXPECT_GT(yellow, 40);
    // The picture starts at x = 20, so this corner is background and the frame must not reach it.
    EXPECT_EQ(framed.pixel(1, 1), qRgb(83, 83, 83));
}

TEST_F(FxTool, TheAddMenuListsEveryRegisteredTypeByFamily)
{
    QStringList listed, registered;
    // The Presets submenu is left out, as its sets are not rows of the registry.
    for (const QAction* family : control.addMenu()->actions())
        if (family->menu() && family->text() != QStringLiteral("Presets"))
            for (const QAction* item : family->menu()->actions())
                listed << shown(family) + QStringLiteral("/") + shown(item);
    for (const FxTypeRow& row : fxRegistry().rows())
        if (!row.addAction.isEmpty())
            registered << row.family + QStringLiteral("/") + row.panel.title;
    // Order counts too: the rows have to stand together by family in the registry, in the order of
    // the menus.
    EXPECT_EQ(listed, registered);

    QAction* sepia = menuItem(control.addMenu(), QStringLiteral("Sepia"));
    ASSERT_TRUE(sepia);
    sepia->trigger();
    ASSERT_EQ(model().theFxList.size(), 1);
    EXPECT_EQ(model().theFxList.first()->archiveClassName(), QStringLiteral("TFxSepia"));
}

TEST_F(FxTool, ThePresetsMenuAddsTheSets)
{
    QAction* set = menuItem(control.addMenu(), QStringLiteral("B&W Standard"));
    ASSERT_TRUE(set);
    // Qt reads a single & in a menu text as a shortcut mark, so a literal one is doubled.
    EXPECT_EQ(set->text(), QStringLiteral("B&&W Standard")) << "no shortcut letter";
    set->trigger();
    QStringList added;
    for (const TFxGenericRef& fx : model().theFxList)
        added << fx->archiveClassName();
    EXPECT_EQ(added, (QStringList{"TFxColorSpaceOptimize", "TFxDarkenBrighten", "TFxGradualBW"}));
}

TEST_F(FxTool, TheManagerScrollsAndIsNeverShorterThanItsViewport)
{
    // Only a shown window is laid out, so the viewport has no true height before this.
    control.show();
    auto* scroller = control.findChild<QScrollArea*>();
    ASSERT_TRUE(scroller);
    ASSERT_GT(scroller->viewport()->height(), 100);
    // QScrollArea makes its widget a child of the viewport, so the viewport is the superview whose
    // height the manager must reach.
    EXPECT_EQ(manager().parentWidget(), scroller->viewport());
    EXPECT_GE(manager().height(), scroller->viewport()->height());
    for (int i = 0; i < 6; ++i)
        addFx(QStringLiteral("addColorAdjustFX"));
    int panels = 0;
    for (const TFxGenericRef& fx : model().theFxList)
        panels += fx->view()->height();
    // Six panels may or may not exceed the viewport, so the larger of the two is expected.
    EXPECT_EQ(manager().height(), std::max(panels, scroller->viewport()->height()));
}

} // namespace
