/*
 * Runs a chain of pictures, from crop to sized to rendered, and restarts it at the earliest stage
 * a change touches. recalcFromScratch begins with the crop and render with the sized picture, both
 * by way of renderSized; fxHasChanged begins with the effects. Each path ends in applyEffects,
 * which uses up the bitmap it is given, so the sized picture is kept as an image of its own.
 */
#include "tools/fx/TFxView.h"

#include "effects/stack/FxImages.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CocoaGlue.h"
#include "tools/fx/TFxManager.h"

#include <algorithm>

namespace {

// A working bitmap of the size with the picture drawn over all of it; nil when
// none can be made.
CGContextRef bitmapWithPicture(const CGImageRef& picture, CGFloat width, CGFloat height)
{
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, width, height), true);
    if (!context)
        return context;
    // Saved and restored so that the effects, which later draw into the same context, do not
    // inherit the interpolation setting.
    CGContextSaveGState(context.get());
    CGContextSetInterpolationQuality(context.get(), kCGInterpolationHigh);
    // The rectangle comes from the bitmap's real pixel size, not from the width and height asked
    // for, so the picture fills it even where a fractional size was rounded.
    CGContextDrawImage(context.get(),
                       CGRectMake(0, 0, double(CGBitmapContextGetWidth(context.get())),
                                  double(CGBitmapContextGetHeight(context.get()))),
                       picture);
    CGContextRestoreGState(context.get());
    return context;
}

CGSize pixelSize(const CGImageRef& image)
{
    return CGSizeMake(double(CGImageGetWidth(image)), double(CGImageGetHeight(image)));
}

} // namespace

TFxView::TFxView(QWidget* parent) : TPictureToolView(parent)
{
    // The centre is shared by all documents, so each post is checked for its sender before any
    // rendering is done.
    NSNotificationCenter::defaultCenter().addObserver(this, QStringLiteral("fxHasChanged"),
                                                      [this](QObject* sender, const QVariantMap&) {
                                                          if (isOwnFxChange(sender))
                                                              fxHasChanged();
                                                      });
}

TFxView::~TFxView() = default;

bool TFxView::isOwnFxChange(QObject* sender) const
{
    if (!theData || !sender)
        return false;
    // A manager matches by its model, an effect by its place in the list. An effect already
    // removed no longer matches, but its removal is posted by the manager.
    if (const auto* manager = qobject_cast<const TFxManager*>(sender))
        return manager->theData == theData.get();
    return std::any_of(theData->theFxList.begin(), theData->theFxList.end(),
                       [sender](const TFxGenericRef& fx) { return fx.get() == sender; });
}

void TFxView::applyEffects(CGContextRef context)
{
    // Callers make sure of theData. A null context skips the effects and leaves no rendered
    // picture.
    if (context)
        theData->applyAllFxToContext(context.get());
    theCGRendered = context ? CGBitmapContextCreateImageAndRelease(context) : CGImageRef();
}

void TFxView::renderSized()
{
    const CGRect t = getTargetBounds();
    keptBandMemory_.reset();
    keptBandMemory_.emplace();
    CGContextRef context = bitmapWithPicture(theCGCropped, t.size.width, t.size.height);
    // The copy has to be taken before applyEffects, which changes this same bitmap and releases
    // it.
    if (context)
        theCGSized = CGBitmapContextCreateImage(context.get());
    applyEffects(std::move(context));
}

void TFxView::recalcFromScratch()
{
    if (!theData)
        return;
    theData->setWorking(true);
    releasePictures();
    theCGCropped = theData->createCropWithSize();
    if (theCGCropped)
        renderSized();
    theData->setWorking(false);
    update();
}

void TFxView::didSwitchOut()
{
    keptBandMemory_.reset();
    TPictureToolView::didSwitchOut();
}

void TFxView::render()
{
    if (!theData)
        return;
    theData->setWorking(true);
    // The crop is kept, as a new view size does not alter it. Both later pictures go first, so a
    // failed bitmap leaves none of the old size behind.
    theCGRendered.reset();
    theCGSized.reset();
    if (theCGCropped)
        renderSized();
    theData->setWorking(false);
}

void TFxView::fxHasChanged()
{
    // Without a sized picture there is nothing to redo; the next full rendering applies the
    // current list anyway.
    if (!theData || !theCGCropped || !theCGSized)
        return;
    theCGRendered.reset();
    theData->setWorking(true);
    const CGSize size = pixelSize(theCGSized);
    // Effects write into their bitmap, so each change starts from a fresh copy of theCGSized.
    // Drawing over the last result would apply the list twice.
    applyEffects(bitmapWithPicture(theCGSized, size.width, size.height));
    theData->setWorking(false);
    update();
}

void TFxView::changeColor() { update(); }

bool TFxView::showsSizeWarning() const
{
    if (!theData || !theCGCropped || !theData->isFxListSizeDependent())
        return false;
    const CGRect t = getTargetBounds();
    const CGSize crop = pixelSize(theCGCropped);
    // A crop of 1200 by 800 shown at 600 by 400 warns; shown at 1200 by 800 it does not.
    return t.size.width != crop.width || t.size.height != crop.height;
}

CGRect TFxView::warningSignRect() const
{
    const CGRect t = getTargetBounds();
    const CGSize sign = pixelSize(fxImages().warningSign);
    // For a target at (20, 20) of 600 by 400 and a sign of 64 by 64 pixels, the sign is 32 by 32
    // at (583, 383), ending at 615, 5 short of the edge at 620.
    return CGRectMake(t.origin.x + t.size.width - sign.width / 2 - 5, t.origin.y + t.size.height - sign.height / 2 - 5,
                      sign.width / 2, sign.height / 2);
}

void TFxView::drawOverlay(CGContext* context, CGRect)
{
    if (showsSizeWarning())
        CGContextDrawImage(context, warningSignRect(), fxImages().warningSign);
}

void TFxView::mouseDown(CGPoint point)
{
    // Tests the same condition and rectangle as drawOverlay, so a click counts only where the sign
    // is drawn.
    if (!theData || !theData->theImage || !showsSizeWarning() || !CGRectContainsPoint(warningSignRect(), point))
        return;
    COCOAGLUE_CONOTIFYSHEET(QStringLiteral("Export may look different than Screen Representation"),
                            QStringLiteral("At least one of the effects you have chosen produces different results "
                                           "for different image size. The current crop is scaled to fit the window. "
                                           "Please use the \"Preview\" tool to see a true rendering."),
                            window());
}
