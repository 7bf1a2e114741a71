/*
 * Exercises the manager that keeps a document's effect list, the stacked panels in its view and
 * the undo stack in step. The fixture wires a manager to a bare document and model; tests then act
 * through add actions, presets, moves or removal and compare list order, panel positions, posted
 * changes and undo counts. A new panel slides in, so stacking is judged by where the slide ends
 * and not by where the panel is at the moment.
 */
#include "tools/fx/TFxManager.h"

#include "document/model/UDataModel.h"
#include "document/model/globalImages.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UColorFx.h"
#include "effects/types/UOtherFx.h"
#include "platform/appkit/NSDocument.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"

#include <QImage>
#include <QMap>
#include <QPropertyAnimation>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The stack manager's add actions in their menu order.
const QStringList kAddMenu{
    "addGradualBW",
    "addChannelAdjustFX",
    "addColorAdjustFX",
    "addExposureAdjustFX",
    "addGammaAdjustFX",
    "addHueAdjustFX",
    "addHSLFx",
    "addWhitePointFx",
    "addColorSpaceOptimizeFx",
    "addBwPlusOneFx",
    "addColoredFilterFx",
    "addDarkenBrightenFx",
    "addTwoTonesFx",
    "addHardContrastFx",
    "addInvertFx",
    "addMonochromeFx",
    "addPosterizeFx",
    "addSepiaFx",
    "addShiftChannelFx",
    "addShiftColorFx",
    "addRelightFx",
    "addBrtMagnifyFx",
    "addColorMagnifyFx",
    "addBrtPointFx",
    "addColorPointFx",
    "addShadedMaterialFx",
    "addEmbossFx",
    "addSkinToneFx",
    "addSinBrtFx",
    "addSinColorFx",
    "addColorCurvesFx",
    "addFauxIRFx",
    "addGaussBlurFx",
    "addMotionBlurFx",
    "addZoomBlurFx",
    "addNoiseReduceFx",
    "addLuminanceSharpenFx",
    "addUnsharpenMaskFx",
    "addComicFx",
    "addCrystallizeFx",
    "addDampenFx",
    "addEdgeDetectFx",
    "addEdgeColorFx",
    "addGlowFx",
    "addHexagonFx",
    "addLithographFx",
    "addPencilFx",
    "addPhotoPaperFx",
    "addQuickSilverFx",
    "addQuickGoldFx",
    "addFunkyFx",
    "addPixellateFx",
    "addCIPixellateFx",
    "addPointillizeFx",
    "addWoodCutFx",
    "addHalftoneCYMKFx",
    "addDotScreenFx",
    "addCircleScreenFx",
    "addHatchScreenFx",
    "addLineScreenFx",
    "addBendFx",
    "addBumpFx",
    "addHoleFx",
    "addLinearBumpFx",
    "addPinchFx",
    "addSplashFx",
    "addTwirlFx",
    "addVortexFx",
    "addKaleidoscopeFx",
    "addOpArtFx",
    "addDisplaceFx",
    "addInstantColorFilmFx",
    "add1970sColorFilmFx",
    "addSulptFx",
    "addVogueFx",
    "addSpongeArtFx",
    "addColorEnhanceFx",
    "addVignetteFx",
    "addFilmGrainFx",
    "addTextureFx",
    "addTiltShiftFx",
    "addLensBabyFx",
    "addRaceZoomFx",
    "addHolgaLomaFx",
    "addThermalFx",
    "addMovieFx",
    "addHistogramFx",
};

// The least a document has to supply. Nothing is saved or loaded here; the tests read only its
// undo stack.
class StackDocument : public NSDocument {
public:
    QByteArray dataOfType(const QString&, NSError*) override { return {}; }
    bool readFromData(const QByteArray&, const QString&, NSError*) override { return true; }
};

// Where the panel is headed: the end of its running slide, else where it is.
QPoint targetOf(const TFxGeneric& fx)
{
    // With no slide, or an animation of another kind, the cast gives null and the panel's own
    // position counts.
    if (const auto* slide = qobject_cast<const QPropertyAnimation*>(fx.myAnimator.data()))
        return slide->endValue().toPoint();
    return fx.viewIfLoaded()->pos();
}

class FxManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        GLOBALIMAGES_INITGLOBALIMAGES();
        container.resize(200, 120);
        manager = new TFxManager(&container); // the container owns it
        manager->resize(200, 120);
        // The model is assigned before setUpShop, which lays out whatever the list already holds.
        manager->theData = &model;
        manager->setUpShop(&document);
    }

    // The list keeps ownership; the pointer holds only while the list or some other reference
    // keeps the effect.
    TFxGeneric* at(int i) const { return model.theFxList.at(i).get(); }
    QStringList classNames() const
    {
        QStringList names;
        for (const TFxGenericRef& fx : model.theFxList)
            names.append(fx->archiveClassName());
        return names;
    }
    int panelsHeight() const
    {
        int height = 0;
        for (const TFxGenericRef& fx : model.theFxList)
            height += fx->view()->height();
        return height;
    }
    // Each panel is (headed) left-aligned right below the one above it.
    void expectStacked() const
    {
        // top gathers the heights so far: panels 50 and 70 high would be expected at 0 and 50,
        // with 120 next.
        int top = 0;
        for (int i = 0; i < model.theFxList.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(at(i)->view()->parentWidget(), manager);
            EXPECT_EQ(targetOf(*at(i)), QPoint(0, top));
            top += at(i)->view()->height();
        }
    }
    // Leaves three effects and three undo steps, the base for the counts in the tests below.
    void addThree()
    {
        manager->addGenericFX();
        manager->performAddAction(QStringLiteral("addHistogramFx"));
        manager->performAddAction(QStringLiteral("addSinBrtFx"));
    }

    // Members are destroyed in reverse order: the container goes first and takes the manager with
    // it, while the model and document it points to are still there. Keep the declarations in this
    // order.
    StackDocument document;
    TDataModel model;
    QWidget container;
    TFxManager* manager = nullptr;
};

TEST_F(FxManager, AddingToAnEmptyStackPlacesThePanelOnTopAndPostsTwice)
{
    testsupport::FxChangeRecorder changes;
    manager->addGenericFX();

    ASSERT_EQ(model.theFxList.size(), 1);
    TFxGeneric* fx = at(0);
    QWidget* panel = fx->view();
    EXPECT_EQ(panel->parentWidget(), manager);
    EXPECT_EQ(panel->property("myMaster").value<QObject*>(), fx);
    // No event loop runs between adding and this line, so the slide is still near its start.
    EXPECT_GT(panel->x(), 0) << "slides in from the right edge";
    EXPECT_EQ(targetOf(*fx), QPoint(0, 0));
    EXPECT_TRUE(panel->property("animationIsRunning").toBool());
    // The manager posts before the new effect does, and the comparison covers that order too.
    EXPECT_EQ(changes.posted, (QList<QObject*>{manager, fx}));
    ASSERT_EQ(document.undoManager()->count(), 1);
    EXPECT_EQ(document.undoManager()->undoText(), QStringLiteral("Change F/X"));
}

TEST_F(FxManager, PresetSetAppendsInOrderWithOneUndoStepEach)
{
    manager->addColorStandardSet();

    EXPECT_EQ(classNames(), (QStringList{"TFxColorSpaceOptimize", "TFxColorAdjust", "TFxColorCurves"}));
    expectStacked();
    QUndoStack* undo = document.undoManager();
    ASSERT_EQ(undo->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(undo->text(i), QStringLiteral("Change F/X"));
    // One undo takes back one effect of the set, the last added, not the set as a whole.
    undo->undo();
    EXPECT_EQ(classNames(), (QStringList{"TFxColorSpaceOptimize", "TFxColorAdjust"}));
}

TEST_F(FxManager, BlackAndWhitePresetSetsStackTopDownInApplicationOrder)
{
    manager->addBWStandardSet();
    EXPECT_EQ(classNames(), (QStringList{"TFxColorSpaceOptimize", "TFxDarkenBrighten", "TFxGradualBW"}));
    expectStacked();
    EXPECT_EQ(document.undoManager()->count(), 3);

    // Emptied directly, past the manager, so no undo steps arise and the next set starts from
    // nothing.
    model.theFxList.clear();
    manager->addArtfulBWSet();
    EXPECT_EQ(classNames(), (QStringList{"TFxColorCurves", "TFxRelight", "TFxBrtMagnify"}));
}

TEST_F(FxManager, UndoOfRemovingTheMiddleEffectPutsItBackAndRedoRemovesItAgain)
{
    addThree();
    // Holds a reference across the removal, so that the panel can still be asked for and the
    // restored effect compared by identity.
    const TFxGenericRef middle = model.theFxList.at(1);
    testsupport::FxChangeRecorder changes;

    middle->removeFX(); // the panel's button
    EXPECT_EQ(model.theFxList.size(), 2);
    EXPECT_EQ(middle->view()->parentWidget(), nullptr);
    expectStacked();
    // Removal posts once, from the manager alone, where adding posts twice.
    EXPECT_EQ(changes.posted, (QList<QObject*>{manager}));

    document.undoManager()->undo();
    ASSERT_EQ(model.theFxList.size(), 3);
    // The same object comes back in its old place, not a new one of the same class.
    EXPECT_EQ(at(1), middle.get());
    expectStacked();

    document.undoManager()->redo();
    EXPECT_EQ(model.theFxList.size(), 2);
    EXPECT_EQ(middle->view()->parentWidget(), nullptr);
    EXPECT_EQ(document.undoManager()->count(), 4) << "replays record no steps of their own";
}

TEST_F(FxManager, MovesAtTheEndsOrOfStrangersChangeNothing)
{
    addThree();
    const QList<TFxGeneric*> before{at(0), at(1), at(2)};
    // Made outside the manager, so it is in no list the manager knows.
    auto stranger = testsupport::newFx<TFxHistogram>();
    testsupport::FxChangeRecorder changes;

    manager->moveFxUp(at(0));
    manager->moveFxDown(at(2));
    manager->moveFxUp(stranger.get());
    manager->moveFxDown(stranger.get());
    manager->removeFX(stranger.get());
    manager->removeFX(nullptr);

    EXPECT_EQ((QList<TFxGeneric*>{at(0), at(1), at(2)}), before);
    // A refused request must be wholly silent: a notice would cause rendering for nothing, and an
    // undo step would undo nothing.
    EXPECT_TRUE(changes.posted.isEmpty());
    EXPECT_EQ(document.undoManager()->count(), 3);
    document.undoManager()->undo(); // the last real change: adding the third
    EXPECT_EQ(model.theFxList.size(), 2);
}

TEST_F(FxManager, MovesExchangeNeighboursAndUndoMovesBack)
{
    addThree();
    TFxGeneric* const first = at(0);
    TFxGeneric* const last = at(2);

    // Call the three A, B and C. Moving A down gives B A C, and moving C up then gives B C A.
    manager->moveFxDown(first);
    EXPECT_EQ(at(1), first);
    manager->moveFxUp(last);
    EXPECT_EQ(at(1), last);
    EXPECT_EQ(at(2), first);
    expectStacked();

    // Taken back in reverse: B A C, then A B C. The redo below brings B A C again.
    document.undoManager()->undo();
    document.undoManager()->undo();
    EXPECT_EQ(at(0), first);
    EXPECT_EQ(at(2), last);
    document.undoManager()->redo();
    EXPECT_EQ(at(1), first);
    // Three additions and two moves; undo and redo shift the position in the stack but not its
    // count.
    EXPECT_EQ(document.undoManager()->count(), 5);
}

TEST_F(FxManager, NeverShorterThanTheSuperviewAndExactlyAsTallAsTallerPanels)
{
    manager->addGenericFX();
    EXPECT_EQ(manager->height(), std::max(container.height(), panelsHeight()));
    manager->removeFX(at(0));
    EXPECT_EQ(manager->height(), container.height());

    // With the container one unit high, it no longer sets the height, so the panels do.
    container.resize(200, 1);
    addThree();
    manager->recalcAllViews();
    EXPECT_EQ(manager->height(), panelsHeight());
    EXPECT_EQ(manager->calculateViewSize(7), float(panelsHeight() + 7));
}

TEST_F(FxManager, WithoutADataModelNothingChanges)
{
    manager->theData = nullptr;
    // Without a list there is nothing to measure, and the argument is not added either: 50 gives
    // 0.
    EXPECT_EQ(manager->calculateViewSize(50), 0.f);
    manager->recalcAllViews();
    manager->addGenericFX();
    EXPECT_EQ(manager->height(), 120);
    EXPECT_EQ(document.undoManager()->count(), 0);
}

TEST_F(FxManager, SetUpShopPlacesAnExistingListWithoutDefaultsOrNotices)
{
    auto first = testsupport::newFx<TFxSinBrt>();
    auto second = testsupport::newFx<TFxHistogram>();
    // Six distinct values, so that a reset to defaults while placing would show.
    testsupport::setParameters(*first, {1, 2, 3, 4, 5, 6});
    model.theFxList = {first, second};
    testsupport::FxChangeRecorder changes;

    // A local with a parent: it is destroyed before the container, so the container does not
    // delete it again.
    TFxManager placed(&container);
    placed.resize(200, 120);
    placed.theData = &model;
    placed.setUpShop(&document);

    EXPECT_EQ(first->view()->parentWidget(), &placed);
    // Checked with pos() and not targetOf, as panels of an existing list must be in place at once,
    // without a slide.
    EXPECT_EQ(first->view()->pos(), QPoint(0, 0));
    EXPECT_EQ(second->view()->pos(), QPoint(0, first->view()->height()));
    EXPECT_EQ(testsupport::parametersOf(*first), (testsupport::FxParameters{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(placed.height(), 120);
    EXPECT_TRUE(changes.posted.isEmpty());
}

TEST_F(FxManager, AddActionsFollowTheMenuAndSkipUnknownNames)
{
    EXPECT_EQ(TFxManager::addActionNames(), kAddMenu);

    EXPECT_TRUE(manager->performAddAction(QStringLiteral("addGradualBW")));
    EXPECT_FALSE(manager->performAddAction(QStringLiteral("addNothingFx")));
    EXPECT_EQ(classNames(), (QStringList{"TFxGradualBW"}));
}

// A registered type is reachable from the menu.
TEST_F(FxManager, EveryRegisteredAddActionIsOnTheMenuOnce)
{
    QStringList menu = TFxManager::addActionNames();
    // removeDuplicates() returns how many entries it took out, so 0 means the names were distinct.
    EXPECT_EQ(menu.removeDuplicates(), 0);
    for (const FxTypeRow& row : fxRegistry().rows()) {
        // A row without an add action cannot be asked for from the menu and is passed over.
        if (!row.addAction.isEmpty()) {
            EXPECT_EQ(menu.count(row.addAction), 1) << row.className.toStdString();
        }
    }
}

// The selector names its class, bar the few whose names differ.
TEST_F(FxManager, EveryAddActionAddsTheClassItIsNamedAfter)
{
    const QMap<QString, QString> renamed{
        {"addGradualBW", "TFxGradualBW"},       {"addChannelAdjustFX", "TFxChannelAdjust"},
        {"addColorAdjustFX", "TFxColorAdjust"}, {"addExposureAdjustFX", "TFxExposureAdjust"},
        {"addGammaAdjustFX", "TFxGammaAdjust"}, {"addHueAdjustFX", "TFxHueAdjust"},
        {"addHexagonFx", "TFxHexagons"},        {"addSulptFx", "TFxSculpt"},
        {"addHolgaLomaFx", "TFxLomoHolga"}};
    for (const QString& action : TFxManager::addActionNames()) {
        ASSERT_TRUE(manager->performAddAction(action)) << action.toStdString();
        // addSepiaFx loses add and Fx and becomes TFxSepia. addHexagonFx would give TFxHexagon by
        // that rule, hence its entry above.
        const QString expected = renamed.value(action, "TFx" + action.mid(3).chopped(2));
        EXPECT_EQ(model.theFxList.last()->archiveClassName(), expected) << action.toStdString();
        EXPECT_FALSE(model.theFxList.last()->view()->findChildren<QWidget*>().isEmpty()) << action.toStdString();
    }
    EXPECT_EQ(model.theFxList.size(), kAddMenu.size());
}

TEST_F(FxManager, EachPresetSetAddsAllOfItsEffects)
{
    const struct {
        void (TFxManager::*set)(QObject*);
        QStringList classes;
    } presets[] = {
        {&TFxManager::addBWStandardSet, {"TFxColorSpaceOptimize", "TFxDarkenBrighten", "TFxGradualBW"}},
        {&TFxManager::addColorStandardSet, {"TFxColorSpaceOptimize", "TFxColorAdjust", "TFxColorCurves"}},
        {&TFxManager::addColorStudioSet, {"TFxWhitePoint", "TFxColorAdjust", "TFxRelight", "TFxVignette"}},
        {&TFxManager::addArtfulBWSet, {"TFxColorCurves", "TFxRelight", "TFxBrtMagnify"}},
    };
    for (const auto& preset : presets) {
        // The sets append, so the list is emptied before the next one is compared.
        model.theFxList.clear();
        std::invoke(preset.set, *manager, nullptr);
        EXPECT_EQ(classNames(), preset.classes);
    }
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(FxManager, APresetNamingAnEffectThatCannotBeMadeSaysSo)
{
    // With the unknown name in the middle, the result shows that a failure does not end the
    // preset.
    manager->addPreset({"addVignetteFx", "addNothingFx", "addSepiaFx"});
    EXPECT_EQ(classNames(), (QStringList{"TFxVignette", "TFxSepia"}));
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_TRUE(testsupport::alerts().shown.first().message.contains(QStringLiteral("Nothing")));
}

TEST_F(FxManager, DrawsTheEmptyNoticeOnlyWhenTheListIsEmpty)
{
    // Gives the lightest grey the manager itself paints over black.
    const auto brightest = [this] {
        QImage image(manager->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        // Empty render flags leave out the child widgets and the window background, so a panel
        // cannot brighten the image.
        manager->render(&image, {}, {}, QWidget::RenderFlags());
        int most = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                most = std::max(most, qGray(image.pixel(x, y)));
        return most;
    };
    EXPECT_GT(brightest(), 60);
    manager->addGenericFX();
    // Not one pixel is brighter than the black fill, so the notice is gone.
    EXPECT_EQ(brightest(), 0);
}

} // namespace
