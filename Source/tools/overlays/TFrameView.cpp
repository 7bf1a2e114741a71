/*
 * Keeps the crop with its effects and the current frame's border as two separate pictures and
 * paints the second over the first. A full rebuild makes the crop picture first, because the
 * border layer takes its size from it. A change of the frame then needs only the layer.
 */
#include "tools/overlays/TFrameView.h"

#include "toolkit/CGCocoaGlue.h"
#include "tools/overlays/TFrameManager.h"

TFrameView::TFrameView(QWidget* parent) : TOverlayListView("fameHasChanged", "Set Frame", "currentFrame", parent) {}

TFrameView::~TFrameView() = default;

QList<TOverlayGeneric*> TFrameView::objects() const
{
    return theData ? overlayObjectsIn(theData->theFrames) : QList<TOverlayGeneric*>();
}

void TFrameView::replaceInManager(UInt32 oldIndex, UInt32 newIndex)
{
    if (theFrameManager)
        theFrameManager->replaceFrame(oldIndex, newIndex);
}

void TFrameView::recalcFromScratch()
{
    CGImageRelease(theCGRendered);
    CGContextRef working = createCropContext();
    if (!working)
        return;
    theData->applyAllFxToContext(working);
    // The frame is deliberately not drawn into this picture; it would otherwise have to be rebuilt
    // for every frame change.
    CGContextRestoreGState(working);
    theCGRendered = CGBitmapContextCreateImageAndRelease(working);
    drawBorderLayer();
}

void TFrameView::drawBorderLayer()
{
    CGImageRelease(theCGFrame);
    if (!theCGRendered)
        return;
    // The layer copies the rendered picture's pixel size, so the two coincide when drawn into the
    // same target rect.
    const CGRect r =
        CGRectMake(0, 0, CGFloat(CGImageGetWidth(theCGRendered)), CGFloat(CGImageGetHeight(theCGRendered)));
    CGContextRef layer = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(r, true);
    CGContextSaveGState(layer);
    CGContextClearRect(layer, r);
    // A list without a frame at the index leaves the layer clear.
    if (auto* frame = static_cast<TFrameGeneric*>(currentObject()))
        frame->applyFrameToContext(layer);
    CGContextRestoreGState(layer);
    theCGFrame = CGBitmapContextCreateImageAndRelease(layer);
}

void TFrameView::frameHasChanged()
{
    // Without a rendered picture the layer has no size to follow, so everything is built.
    if (!theCGRendered) {
        recalcFromScratch();
        update();
        return;
    }
    theData->setWorking(true);
    drawBorderLayer();
    theData->setWorking(false);
    update();
}

void TFrameView::switchFrame(QObject*) { switchToCurrent(); }

void TFrameView::drawOverlay(CGContext* context, CGRect target)
{
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(context, theCGFrame, target, 0, 1, false);
}
