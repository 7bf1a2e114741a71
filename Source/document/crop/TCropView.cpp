/*
 * Keeps the crop rectangle and the display picture in step with the model, the view's size and the
 * fine rotation. A change of the model drops a running drag, reads the crop anew from the model's
 * fractions and renders; rendering goes through a scaled copy, reused while source and size stay
 * the same, and then through the turn if there is one. Undo and redo install a recorded state
 * through setAspectWid. Two single-shot timers do postponed work: the smooth picture after a turn,
 * and the crop and filtered picture after a live resize.
 */
#include "document/crop/TCropView.h"

#include "document/window/TMyDocument.h"
#include "platform/appkit/UndoStep.h"
#include "platform/quartz/NearestTurn.h"
#include "toolkit/CGCocoaGlue.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// How long after its last resize a live resize counts as ended.
constexpr int kLiveResizeQuietMs = 200;
// How long after its last step a turn of the picture counts as paused.
constexpr int kTurnQuietMs = 150;

} // namespace

TCropView::TCropView(QWidget* parent) : TAbstractView(parent)
{
    // start() on a running timer begins its interval anew, so resizes at 0, 150 and 300 ms end the
    // live resize once, at about 500 ms.
    liveResizeEnd_.setSingleShot(true);
    liveResizeEnd_.setInterval(kLiveResizeQuietMs);
    connect(&liveResizeEnd_, &QTimer::timeout, this, &TCropView::finishLiveResize);
    turnPaused_.setSingleShot(true);
    turnPaused_.setInterval(kTurnQuietMs);
    connect(&turnPaused_, &QTimer::timeout, this, [this] {
        render();
        update();
    });
}

TCropView::~TCropView() = default;

// ---- Properties set by key ----------------------------------------------------

void TCropView::setRotEnable(bool on)
{
    rotEnable = on;
    emit rotEnableChanged();
}

void TCropView::setPortraitEnable(bool on)
{
    portraitEnable = on;
    emit portraitEnableChanged();
}

void TCropView::setUseAspectRatio(bool on)
{
    useAspectRatio = on;
    emit useAspectRatioChanged();
}

void TCropView::setShowFibo(bool on)
{
    showFibo = on;
    emit showFiboChanged();
}

void TCropView::setTheCropInfo(const QString& info)
{
    if (info == theCropInfo)
        return;
    theCropInfo = info;
    emit theCropInfoChanged();
}

void TCropView::setModelValue(const char* key, const QVariant& value) { theData->setProperty(key, value); }

// ---- Set-up -----------------------------------------------------------------------

void TCropView::setUpShop(TMyDocument* document)
{
    myMaster = document;
    dataModelHasChanged();
    // Comes after the crop was first read, as installAspect reads it again once the derived aspect
    // is in the model.
    if (theData)
        installAspect(derivedAspect(theData->aspectSetting(), theData->imageBounds().size));
}

void TCropView::recalcFromScratch()
{
    dataModelHasChanged();
    if (!theData)
        return;
    if (hText)
        hText->setText(QString::number(theData->hAspect));
    if (vText)
        vText->setText(QString::number(theData->vAspect));
    saveAspect();
}

void TCropView::dataModelHasChanged()
{
    // Comes before the picture test, so that a drag begun on the old data ends even when the
    // picture is gone.
    cancelDrag();
    if (!hasPicture())
        return;
    cropFromModel();
    render();
    update();
}

bool TCropView::hasPicture() const { return theData && theData->theImage; }

void TCropView::showPreview(CGImageRef preview, CGSize pictureSize)
{
    if (!preview && !preview_)
        return;
    preview_ = std::move(preview);
    previewedSize_ = pictureSize;
    render();
    update();
}

CGRect TCropView::shownPictureBounds() const
{
    // The preview wins over the model, so the target bounds and the display size both follow
    // previewedSize_ until it ends.
    if (preview_)
        return CGRectMake(0, 0, previewedSize_.width, previewedSize_.height);
    return theData ? theData->imageBounds() : CGRectZero;
}

CGRect TCropView::getTargetBounds() const { return targetBoundsFor(shownPictureBounds().size, getWorkBounds()); }

// ---- Pictures ---------------------------------------------------------------------

const CGImageRef& TCropView::sizedPicture(const CGImageRef& picture, CGSize size)
{
    // The weak reference tells whether the copy was made from this very picture without keeping
    // the picture alive; once its source is gone, lock() gives null, which matches no live
    // picture. A new width or height also calls for a new copy.
    const bool current = theCGSized && sizedFrom_.lock() == picture && CGImageGetWidth(theCGSized) == size_t(size.width)
                         && CGImageGetHeight(theCGSized) == size_t(size.height);
    if (current)
        return theCGSized;
    // Let go first, so that a failed allocation returns null instead of a copy of the wrong
    // picture or size.
    theCGSized.reset();
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, size.width, size.height), true);
    if (context) {
        const CGRect all = CGRectMake(0, 0, CGBitmapContextGetWidth(context), CGBitmapContextGetHeight(context));
        CGContextSetInterpolationQuality(context, kCGInterpolationHigh);
        CGContextDrawImage(context, all, picture);
        theCGSized = CGBitmapContextCreateImageAndRelease(context);
    }
    sizedFrom_ = picture;
    return theCGSized;
}

void TCropView::render()
{
    // A smooth picture is made right now, so one still pending from an earlier turn step would
    // only repeat the work.
    turnPaused_.stop();
    renderTurned(false);
}

void TCropView::renderTurnStep()
{
    renderTurned(true);
    // At angle 0 renderTurned takes the filtered copy unturned, so no smooth version has to
    // follow.
    if (theData && theData->imgRotVal != 0)
        turnPaused_.start();
}

void TCropView::renderTurned(bool nearest)
{
    ++renderCount_;
    theCGRendered.reset();
    if (!hasPicture() && !preview_)
        return;
    const CGSize size = displayPixels();
    const CGRect pixels = CGRectMake(0, 0, size.width, size.height);
    // A preview is shown unturned, whatever imgRotVal says, and returns before theData is touched,
    // which may still be null here.
    if (preview_) {
        theCGRendered = sizedPicture(preview_, pixels.size);
        return;
    }
    theData->setWorking(true);
    if (theData->imgRotVal == 0) {
        theCGRendered = sizedPicture(theData->theImage, pixels.size);
    } else if (CGContext* context = renderBuffer(pixels)) {
        const CGRect all = CGRectMake(0, 0, CGBitmapContextGetWidth(context), CGBitmapContextGetHeight(context));
        const CGImageRef& sized = sizedPicture(theData->theImage, all.size);
        const double angle = theData->imgRotVal * std::numbers::pi / 180;
        if (!nearest || !sized || !drawTurnedNearest(*CGBitmapContextGetQImage(context), sized->qimage(), angle)) {
            // The buffer still holds the previous turn, which would show through where the new one
            // leaves pixels uncovered.
            CGContextClearRect(context, all);
            CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(context, sized, all, angle, 1, false);
        }
        // Shares the buffer's pixels; the next render lets go of it first, so
        // the buffer is drawn again in place unless someone else still holds it.
        theCGRendered = CGImageCreateWithQImage(*CGBitmapContextGetQImage(context));
    }
    theData->setWorking(false);
}

CGSize TCropView::displayPixels() const
{
    // In device pixels, so that a screen of scale factor 2 shows the picture's own detail.
    const qreal ratio = devicePixelRatioF();
    // A fitted width of 400.3 at ratio 2 gives 800.6 and so 800 pixels; an empty fit still gives 1
    // by 1, so that no bitmap of size 0 is asked for.
    const CGRect fitted =
        CGCOCOAGLUE_CGFITRECTINTOFRAMEPRESERVINGPROPORTIONS(shownPictureBounds(), getWorkBounds(), false);
    // Whole pixels, as the bitmaps it is made in take them.
    return CGSizeMake(std::floor(std::max(1.0, fitted.size.width * ratio)),
                      std::floor(std::max(1.0, fitted.size.height * ratio)));
}

CGContext* TCropView::renderBuffer(CGRect pixels)
{
    // Steps of a turn at an unchanged display size keep the same buffer; a new width or height
    // replaces it. If the allocation fails the result is null, and renderTurned then leaves no
    // display picture.
    const bool fits = renderBuffer_ && CGBitmapContextGetWidth(renderBuffer_) == size_t(pixels.size.width)
                      && CGBitmapContextGetHeight(renderBuffer_) == size_t(pixels.size.height);
    if (!fits)
        renderBuffer_ = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(pixels, true);
    return renderBuffer_;
}

void TCropView::didSwitchOut()
{
    // Stopped first: a timeout after this would call render() and build again the pictures
    // released below.
    turnPaused_.stop();
    theCGRendered.reset();
    theCGSized.reset();
    renderBuffer_.reset();
    backdrop_.clear();
    gridLayer_.reset();
}

// ---- Aspect bookkeeping and coordinates ---------------------------------------

void TCropView::saveAspect()
{
    if (theData)
        theData->saveAspect();
}

void TCropView::getHAspect(float& h, float& vAspect) const
{
    const AspectPair pair = theData ? sizeInForce(theData->aspectSetting()) : AspectPair();
    h = pair.h;
    vAspect = pair.v;
}

void TCropView::setAspectWid(float wid, float Hig, AspectCode Index, const relRect& Crop)
{
    cancelDrag();
    if (theData)
        installAspect(restoredAspect(theData->aspectSetting(), {wid, Hig}, Index, Crop));
}

void TCropView::cropFromModel()
{
    const CGRect target = getTargetBounds();
    if (!CGRectIsEmpty(target))
        theCropRect = CORELRECTS_REL2CGRECT(theData->theCropRect, target);
}

void TCropView::cropToModel()
{
    const CGRect target = getTargetBounds();
    // With an empty target the model keeps its crop, as a rect of no size gives no usable
    // fractions.
    if (!CGRectIsEmpty(target))
        theData->theCropRect = CORELRECTS_CGRECT2REL(theCropRect, target);
}

void TCropView::changeColor() { update(); }

// ---- Undo ---------------------------------------------------------------------------

TCropView::AspectState TCropView::undoState(bool useLastAspectIndex) const
{
    if (!theData)
        return {};
    // The pair is the last saved one, not the model's present hAspect and vAspect, so an edit that
    // leaves its pair unsaved has to pass its own after state to registerUndo.
    const AspectCode code = useLastAspectIndex ? theData->lastAspectIndex : theData->aspectIndex;
    return {theData->lastHAspect, theData->lastVAspect, code, theData->theCropRect};
}

void TCropView::registerUndo(const QString& actionName, const AspectState& before)
{
    // Reads the state now, so call this after the edit, with before taken ahead of it.
    registerUndo(actionName, before, undoState());
}

void TCropView::registerUndo(const QString& actionName, const AspectState& before, const AspectState& after)
{
    // Undo and redo both install a recorded state through the view's undo target.
    UndoStep::pushChange(undoManager(), this, actionName, before, after,
                         [](TCropView& view, const AspectState& s) { view.setAspectWid(s.w, s.h, s.code, s.crop); });
}

// ---- Live resize ----------------------------------------------------------------

void TCropView::saveCropsize()
{
    if (!hasPicture())
        return;
    cropSave = theCropRect;
    targetSave = getTargetBounds();
}

void TCropView::scaleCropRect()
{
    if (!hasPicture() || targetSave.size.width <= 0 || targetSave.size.height <= 0)
        return;
    const CGRect t = getTargetBounds();
    const CGFloat sx = t.size.width / targetSave.size.width;
    const CGFloat sy = t.size.height / targetSave.size.height;
    // Keeps the crop's place relative to the target. With a saved target at x 50, 400 wide, and a
    // crop at x 150, 200 wide, a new target at x 100, 800 wide, gives sx 2 and a crop at x 100 + 2
    // * 100 = 300, 400 wide.
    theCropRect = CGRectMake(t.origin.x + sx * (cropSave.origin.x - targetSave.origin.x),
                             t.origin.y + sy * (cropSave.origin.y - targetSave.origin.y), sx * cropSave.size.width,
                             sy * cropSave.size.height);
    cropToModel();
}

void TCropView::viewWillStartLiveResize()
{
    saveCropsize();
    liveResize = true;
}

void TCropView::viewDidEndLiveResize()
{
    liveResizeEnd_.stop();
    // An end without a start does nothing, as the saved rects would be stale or still zero.
    if (!liveResize)
        return;
    scaleCropRect();
    liveResize = false;
    render();
    update();
}

void TCropView::beginLiveResize()
{
    if (myMaster)
        myMaster->liveResizeBegan();
    else
        viewWillStartLiveResize();
}

void TCropView::finishLiveResize()
{
    if (myMaster)
        myMaster->liveResizeEnded();
    else
        viewDidEndLiveResize();
}

void TCropView::resizeEvent(QResizeEvent* event)
{
    TAbstractView::resizeEvent(event);
    if (!isVisible()) {
        // Laid out before it is shown: nothing is on screen to keep in place.
        dataModelHasChanged();
        return;
    }
    // The first size a widget gets has no valid old size, so there is nothing to scale from; while
    // liveResize is set, further resizes leave the saved rects alone.
    if (!liveResize && event->oldSize().isValid()) {
        beginLiveResize();
        // The view already has its new size: the crop saved belongs to the old one.
        if (hasPicture())
            targetSave = targetBoundsFor(theData->imageBounds().size, workBoundsFor(event->oldSize()));
    }
    if (myMaster)
        myMaster->windowResized();
    liveResizeEnd_.start();
}
