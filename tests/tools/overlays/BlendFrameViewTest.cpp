// The blend and frame views with their control panels, set up as whoever
// installs the tools does: rebuilds, what a change redraws, the undoable switch.

#include "document/model/UDataModel.h"
#include "document/window/TMyDocument.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "tools/overlays/OverlayToolSetup.h"
#include "tools/overlays/TBlendControl.h"
#include "tools/overlays/TBlendView.h"
#include "tools/overlays/TFrameControl.h"
#include "tools/overlays/TFrameView.h"

#include <QAbstractAnimation>
#include <QComboBox>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// A model with an 800 × 600 picture and the lists; views of 402 × 302 fit it into 400 × 300.
TDataModelRef modelWithPicture()
{
    // The picture and the whole-picture crop are in place before setUpOverlayTools fills the frame
    // and blend lists, so a test that wants empty lists has to clear them afterwards.
    auto model = std::make_shared<TDataModel>();
    model->setImage(CGImageCreateWithQImage(testsupport::distinctPicture(800, 600)), nullptr, QUrl());
    model->theCropRect = CORELRECTS_SETRELRECT(0, 0, 1, 1);
    setUpOverlayTools(*model);
    return model;
}

// The user picks the entry in the panel's selection.
void choose(TOverlayToolControl& control, int index)
{
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so it is
    // emitted by hand. That also lets a test pick the entry that is already current.
    control.selection->setCurrentIndex(index);
    emit control.selection->activated(index);
}

// Holds one document with its view and control panel, already set up when the constructor returns.
// The sizes are fixed before set() runs, because the set-up renders at the view's size. The
// generic set() has no body; each pair of view and control supplies its own below.
template <class View, class Control>
struct Tool {
    explicit Tool(TDataModelRef data, UInt32 current = 0) : model(std::move(data))
    {
        document.theData = model;
        view.resize(402, 302);
        control.resize(260, 400);
        set(current);
    }
    void set(UInt32 current);

    TDataModelRef model;
    TMyDocument document;
    // Only a reference to the stack of the document, so it must be declared after document:
    // members are initialised in the order of their declaration.
    QUndoStack& undo = *document.undoManager();
    View view;
    Control control;
};

// The specialisations must stand before the first test that creates such a Tool, since its
// constructor calls set().
template <>
void Tool<TBlendView, TBlendControl>::set(UInt32 current)
{
    // The index goes into the model first, because the tests expect the pictures and the panel of
    // that index right after the set-up.
    model->currentBlend = current;
    setUpBlendTool(view, control, document);
}

template <>
void Tool<TFrameView, TFrameControl>::set(UInt32 current)
{
    model->currentFrame = current;
    setUpFrameTool(view, control, document);
}

// Runs every panel's slide to its end, as the platform does after its duration.
template <class List>
void finishSlides(const List& list)
{
    // Setting the time moves an animation to its end at once, so no test has to wait or run an
    // event loop. An object that has no slide gives a null cast and is skipped.
    for (const auto& object : list)
        if (auto* slide = qobject_cast<QAbstractAnimation*>(object->myAnimator.data()))
            slide->setCurrentTime(slide->totalDuration());
}

// Whether exactly the panel at index is shown, filling the manager; none for an index outside the list.
template <class List>
void expectShownPanel(const List& list, const TOverlayManager& manager, int index)
{
    // The slides must be finished first: a panel on its way in is already opaque, and the one
    // leaving may still be visible. With index -1 no i matches, so every panel has to have opacity
    // 0.
    finishSlides(list);
    for (int i = 0; i < list.size(); ++i) {
        const QWidget* panel = list.at(i)->view();
        EXPECT_EQ(TOverlayManager::opacityOf(panel), i == index ? 1 : 0) << i;
        if (i == index) {
            EXPECT_EQ(panel->geometry(), manager.rect());
        }
    }
}

using BlendTool = Tool<TBlendView, TBlendControl>;
using FrameTool = Tool<TFrameView, TFrameControl>;

class BlendFrameViews : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(BlendFrameViews, FrameViewRendersAtItsSizeAndRedrawsOnlyTheBorder)
{
    FrameTool tool(modelWithPicture(), 1);
    TFrameView& view = tool.view;
    ASSERT_TRUE(view.theCGRendered);
    EXPECT_EQ(CGImageGetWidth(view.theCGRendered), 400u);
    EXPECT_EQ(CGImageGetHeight(view.theCGFrame), 300u);
    // Kept to tell, after the change, which picture was replaced and which one stayed.
    const CGImageRef rendered = view.theCGRendered, border = view.theCGFrame;

    // Nothing is called on the view itself; the frame's own notice has to reach it and make it
    // draw the layer again.
    tool.model->theFrames.at(1)->setProperty("s1", 50.0f);
    tool.model->theFrames.at(1)->frameSettingChanged();
    // No new crop: the picture is the one of the rebuild, only the layer is new.
    EXPECT_EQ(view.theCGRendered, rendered);
    EXPECT_NE(view.theCGFrame, border);
    EXPECT_FALSE(tool.model->isWorking);
    // 50 % of D / 10 with D = 500: a 25-pixel ring.
    const QImage layer = view.theCGFrame->qimage();
    // Both pixels lie on row 150, half way down, so they measure the left side of the ring only. D
    // is the diagonal of 400 × 300. The ring takes columns 0 to 24, so 24 is opaque white and 26
    // is clear; column 25, right at the edge, is not checked.
    EXPECT_EQ(layer.pixel(24, 150), 0xFFFFFFFFu);
    EXPECT_EQ(layer.pixel(26, 150), 0u);
}

TEST_F(BlendFrameViews, AFrameChangeBeforeTheFirstRebuildRunsIt)
{
    FrameTool tool(modelWithPicture(), 1);
    // The constructor has already built the pictures; switching out drops them, which brings back
    // the state before a first rebuild. The change then has to produce both the picture and the
    // layer, not the layer alone.
    tool.view.didSwitchOut();
    EXPECT_FALSE(tool.view.theCGRendered);
    tool.model->theFrames.at(1)->frameSettingChanged();
    EXPECT_TRUE(tool.view.theCGRendered);
    EXPECT_TRUE(tool.view.theCGFrame);
}

TEST_F(BlendFrameViews, NoFrameOrNoneAtTheIndexLeavesTheLayerClear)
{
    // Index 0 has an entry that draws no border, index 9 has no entry at all. The corner pixel
    // would lie in a border of any width, the other one is the middle of the picture.
    for (const UInt32 index : {0u, 9u}) {
        FrameTool tool(modelWithPicture(), index);
        ASSERT_TRUE(tool.view.theCGFrame);
        const QImage layer = tool.view.theCGFrame->qimage();
        EXPECT_EQ(layer.pixel(0, 0), 0u);
        EXPECT_EQ(layer.pixel(200, 150), 0u);
    }
    // With an empty list even index 0 names nothing, and the picture must still be rendered.
    auto empty = modelWithPicture();
    empty->theFrames.clear();
    FrameTool tool(empty, 0);
    EXPECT_TRUE(tool.view.theCGRendered);
}

TEST_F(BlendFrameViews, SwitchingFramesIsOneUndoStepThatTheSelectionFollows)
{
    FrameTool tool(modelWithPicture(), 1);
    choose(tool.control, 3);
    // The view's lastFrame has to move together with the model's currentFrame, when the user
    // chooses as well as on undo. Only a change of the index may record a step.
    EXPECT_EQ(tool.model->currentFrame, 3u);
    EXPECT_EQ(tool.view.lastFrame, 3u);
    ASSERT_EQ(tool.undo.count(), 1);
    EXPECT_EQ(tool.undo.undoText(), QStringLiteral("Set Frame"));

    tool.undo.undo();
    EXPECT_EQ(tool.model->currentFrame, 1u);
    EXPECT_EQ(tool.view.lastFrame, 1u);
    // The selection is set back by the undo. This must not count as a new choice: pushing a
    // command during the undo would raise the count and throw away the step to redo.
    EXPECT_EQ(tool.control.selection->currentIndex(), 1);
    EXPECT_EQ(tool.undo.count(), 1);
    tool.undo.redo();
    EXPECT_EQ(tool.model->currentFrame, 3u);
    EXPECT_EQ(tool.control.selection->currentIndex(), 3);
    EXPECT_EQ(tool.undo.count(), 1);
    EXPECT_EQ(tool.undo.undoText(), QStringLiteral("Set Frame"));

    // The same entry again records nothing.
    choose(tool.control, 3);
    // Calling the view directly while the index is unchanged must not record a step either.
    tool.view.switchFrame();
    EXPECT_EQ(tool.undo.count(), 1);
}

// A document may name an index outside the list; the user then picks an entry.
TEST_F(BlendFrameViews, AChoiceAfterAnIndexOutsideTheListShowsItsPanel)
{
    FrameTool frames(modelWithPicture(), 9);
    // -1 stands for no panel here, as index 9 lies beyond the list.
    expectShownPanel(frames.model->theFrames, *frames.control.theFrameManager, -1);
    choose(frames.control, 1);
    EXPECT_EQ(frames.model->currentFrame, 1u);
    expectShownPanel(frames.model->theFrames, *frames.control.theFrameManager, 1);
    // Undone, the index lies outside again and no panel is left showing.
    frames.undo.undo();
    // The undo brings back exactly the 9 the document had; the index is not forced into the list.
    EXPECT_EQ(frames.model->currentFrame, 9u);
    expectShownPanel(frames.model->theFrames, *frames.control.theFrameManager, -1);

    BlendTool blends(modelWithPicture(), 8);
    // Blend 8 has no panel that could slide out, yet panel 2 must still come in.
    choose(blends.control, 2);
    EXPECT_EQ(blends.model->currentBlend, 2u);
    expectShownPanel(blends.model->theBlends, *blends.control.theBlendManager, 2);
}

TEST_F(BlendFrameViews, ViewsHearOnlyTheirOwnDocumentsObjects)
{
    // Both tools stand at the same index, so a view that compared only indexes, not the objects
    // themselves, would wrongly redraw.
    FrameTool mine(modelWithPicture(), 1);
    FrameTool other(modelWithPicture(), 1);
    const CGImageRef border = mine.view.theCGFrame;
    other.model->theFrames.at(1)->frameSettingChanged();
    EXPECT_EQ(mine.view.theCGFrame, border);

    BlendTool blends(modelWithPicture(), 2);
    BlendTool strangers(modelWithPicture(), 2);
    // The same check for blends, with the masked picture as the one that a change would replace.
    const CGImageRef masked = blends.view.theCGMasked;
    strangers.model->theBlends.at(2)->blendSettingChanged();
    EXPECT_EQ(blends.view.theCGMasked, masked);
}

TEST_F(BlendFrameViews, BlendViewBuildsItsThreePicturesAtItsSize)
{
    BlendTool tool(modelWithPicture(), 1);
    TBlendView& view = tool.view;
    for (const CGImageRef& picture : {view.theCGPreRendered, view.theCGRendered, view.theCGMasked}) {
        ASSERT_TRUE(picture);
        EXPECT_EQ(CGImageGetWidth(picture), 400u);
        EXPECT_EQ(CGImageGetHeight(picture), 300u);
    }
    // The fixed-alpha blend at 0 keeps the picture opaque; at 100 it vanishes.
    EXPECT_EQ(qAlpha(view.theCGMasked->qimage().pixel(200, 150)), 255);
    // Property s1 is the alpha setting of blend 1 in percent. The mask follows only after
    // blendSettingChanged, which the next line calls.
    tool.model->theBlends.at(1)->setProperty("s1", 100.0f);
    tool.model->theBlends.at(1)->blendSettingChanged();
    EXPECT_EQ(qAlpha(view.theCGMasked->qimage().pixel(200, 150)), 0);
    view.didSwitchOut();
    // One expression for all three: a single picture left behind makes it fail.
    EXPECT_FALSE(view.theCGPreRendered || view.theCGRendered || view.theCGMasked);
}

TEST_F(BlendFrameViews, AMaskOnlyChangeRunsNoStageAndAPerspectiveChangeKeepsThePreRendered)
{
    BlendTool tool(modelWithPicture(), 2);
    TBlendView& view = tool.view;
    const CGImageRef pre = view.theCGPreRendered, rendered = view.theCGRendered, masked = view.theCGMasked;
    // For blend 2, s4 affects the mask alone, so the two earlier pictures must remain the very
    // same ones.
    tool.model->theBlends.at(2)->setProperty("s4", 20.0f);
    tool.model->theBlends.at(2)->blendSettingChanged();
    EXPECT_EQ(view.theCGPreRendered, pre);
    EXPECT_EQ(view.theCGRendered, rendered);
    EXPECT_NE(view.theCGMasked, masked);

    choose(tool.control, 5);
    // Taken anew, because the comparisons from here on concern the pictures of blend 5.
    const CGImageRef perspectivePre = view.theCGPreRendered, perspectiveRendered = view.theCGRendered;
    // An unchanged reference would not reveal that the picture was drawn over in place, so its
    // pixels are kept for comparison as well.
    const QImage before = perspectivePre->qimage();
    tool.model->theBlends.at(5)->setProperty("s1", 0.0f);
    tool.model->theBlends.at(5)->blendSettingChanged();
    EXPECT_EQ(view.theCGPreRendered, perspectivePre);
    EXPECT_EQ(view.theCGPreRendered->qimage(), before);
    EXPECT_NE(view.theCGRendered, perspectiveRendered);
    // The top corners now meet: the top-left corner is black and masked away.
    EXPECT_EQ(qAlpha(view.theCGMasked->qimage().pixel(2, 2)), 0);
}

TEST_F(BlendFrameViews, SwitchingBlendsSlidesAndUndoRestoresUnderSetBlend)
{
    BlendTool tool(modelWithPicture(), 5);
    choose(tool.control, 1);
    EXPECT_EQ(tool.model->currentBlend, 1u);
    ASSERT_EQ(tool.undo.count(), 1);
    EXPECT_EQ(tool.undo.undoText(), QStringLiteral("Set Blend"));

    // The slides are not run to their end here, so panel 5 is seen at the start of its way back,
    // still beside the manager's bounds.
    tool.undo.undo();
    EXPECT_EQ(tool.model->currentBlend, 5u);
    EXPECT_EQ(tool.view.lastBlend, 5u);
    EXPECT_EQ(tool.control.selection->currentIndex(), 5);
    // Panel 5 slides back in from the right.
    EXPECT_EQ(tool.model->theBlends.at(5)->view()->geometry(), tool.control.theBlendManager->slideFrame());
    EXPECT_EQ(tool.undo.count(), 1);
    EXPECT_EQ(tool.undo.redoText(), QStringLiteral("Set Blend"));

    // The undo has already brought the view up to date, so another switch finds no change and must
    // leave the step to redo alone.
    tool.view.switchBlend();
    EXPECT_EQ(tool.undo.count(), 1);
}

TEST_F(BlendFrameViews, NoBlendAtTheIndexShowsTheCompositeUnmasked)
{
    // Two ways to have no blend: index 8 beyond a filled list, and index 0 of an empty one. In
    // both the masked picture has to equal the rendered one pixel for pixel.
    for (const bool emptyList : {false, true}) {
        auto model = modelWithPicture();
        if (emptyList)
            model->theBlends.clear();
        BlendTool tool(model, emptyList ? 0 : 8);
        ASSERT_TRUE(tool.view.theCGMasked);
        EXPECT_EQ(tool.view.theCGMasked->qimage(), tool.view.theCGRendered->qimage());
        EXPECT_EQ(qAlpha(tool.view.theCGMasked->qimage().pixel(200, 150)), 255);
    }
}

// Where the blend makes the picture transparent the checkerboard shows.
TEST_F(BlendFrameViews, TheCheckerboardShowsThroughTheTransparentParts)
{
    BlendTool tool(modelWithPicture(), 1);
    tool.model->theBlends.at(1)->setProperty("s1", 100.0f);
    tool.model->theBlends.at(1)->blendSettingChanged();
    // At 100 the picture is fully transparent, so the grab shows nothing but the background in its
    // place.
    const QImage shown = tool.view.grab().toImage();
    // Tiles of 16 from the lower left corner: grey 0.5 at the lower left of
    // each tile, 0.75 beside it.
    const auto greyAt = [&](int x, int yUp) { return qGray(shown.pixel(x, 301 - yUp)); };
    // The helper counts yUp from the last row, 301, so yUp 4 reads row 297. A tile of 16 holds
    // four squares of 8, equal along the diagonal: (4, 4) and (12, 12) give 0.5 × 255, rounded to
    // 128, the other two 0.75 × 255, rounded to 191.
    EXPECT_EQ(greyAt(4, 4), 128);
    EXPECT_EQ(greyAt(12, 4), 191);
    EXPECT_EQ(greyAt(12, 12), 128);
    EXPECT_EQ(greyAt(4, 12), 191);
}
