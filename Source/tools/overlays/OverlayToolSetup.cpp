/*
 * Wires each overlay tool's view to its panel and document. The text, blend and frame functions
 * make their own connections first and then share setUpOverlayTool, which hands out the model,
 * runs both setUpShop calls and builds the pictures last.
 */
#include "tools/overlays/OverlayToolSetup.h"

#include "document/model/UDataModel.h"
#include "document/window/TMyDocument.h"
#include "tools/overlays/TBlendControl.h"
#include "tools/overlays/TBlendView.h"
#include "tools/overlays/TFrameControl.h"
#include "tools/overlays/TFrameView.h"
#include "tools/overlays/TOverlayControl.h"
#include "tools/overlays/TOverlayView.h"
#include "tools/overlays/TTxtControl.h"
#include "tools/overlays/TTxtView.h"

void setUpOverlayTools(TDataModel& model)
{
    model.theBlends = UBLENDOBJECTS_INITALLBLENDS();
    model.theFrames = UFRAMEOBJECTS_INITALLFRAMES();
}

void setUpOverlayTool(TOverlayView& view, TOverlayControl& panel, TMyDocument& document)
{
    view.theData = document.theData;
    view.setUndoManager(document.undoManager());
    panel.theData = document.theData;
    view.setUpShop(&document);
    panel.setUpShop(&document);
    // Has to follow the assignments above, so that the pictures are built from this document's
    // model.
    view.recalcFromScratch();
    view.update();
}

void setUpTextTool(TTxtView& view, TTxtControl& panel, TMyDocument& document)
{
    // Run this once for a pair: a second call would add a second connection, and each slider
    // change would arrive twice.
    QObject::connect(&panel, &TTxtControl::alphaChanged, &view, &TTxtView::alphaChanged);
    setUpOverlayTool(view, panel, document);
}

void setUpBlendTool(TBlendView& view, TBlendControl& panel, TMyDocument& document)
{
    view.theBlendManager = panel.theBlendManager;
    // The handler holds the view by reference, so the view must live as long as the panel can call
    // it.
    panel.switchAction = [&view](QObject* sender) { view.switchBlend(sender); };
    setUpOverlayTool(view, panel, document);
}

void setUpFrameTool(TFrameView& view, TFrameControl& panel, TMyDocument& document)
{
    view.theFrameManager = panel.theFrameManager;
    panel.switchAction = [&view](QObject* sender) { view.switchFrame(sender); };
    setUpOverlayTool(view, panel, document);
}
