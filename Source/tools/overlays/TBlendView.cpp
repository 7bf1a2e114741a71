/*
 * Renders the picture under the current blend in cached stages: the composite before the blend,
 * the same after the blend's transformation where it needs one, and that result cut by the blend's
 * mask. Each stage is the source of the next, so a full rebuild makes them in that order, while a
 * change of the blend starts from the pictures already cached. Painting takes the masked stage and
 * lays it over a checkerboard pattern.
 */
#include "tools/overlays/TBlendView.h"

#include "document/toolview/ToolViewDrawing.h"
#include "platform/quartz/CGPattern.h"
#include "toolkit/CGCocoaGlue.h"
#include "tools/overlays/TBlendManager.h"

namespace {

constexpr CGFloat kTile = 16, kSquare = 8;

CGRect pixelRectOf(const CGImageRef& image)
{
    return CGRectMake(0, 0, CGFloat(CGImageGetWidth(image)), CGFloat(CGImageGetHeight(image)));
}

void fillSquare(CGContext* context, CGFloat grey, CGFloat x, CGFloat y)
{
    CGContextSetRGBFillColor(context, grey, grey, grey, 1);
    CGContextFillRect(context, CGRectMake(x, y, kSquare, kSquare));
}

} // namespace

void UBLENDVIEW_DRAWMYPATTERN(void*, CGContext* context)
{
    // The dark squares sit at (0, 0) and (8, 8), the light ones at (8, 0) and (0, 8), so the four
    // cover the 16-unit tile without a gap.
    fillSquare(context, 0.5, 0, 0);
    fillSquare(context, 0.5, kSquare, kSquare);
    fillSquare(context, 0.75, kSquare, 0);
    fillSquare(context, 0.75, 0, kSquare);
}

TBlendView::TBlendView(QWidget* parent) : TOverlayListView("blendHasChanged", "Set Blend", "currentBlend", parent) {}

TBlendView::~TBlendView() = default;

QList<TOverlayGeneric*> TBlendView::objects() const
{
    return theData ? overlayObjectsIn(theData->theBlends) : QList<TOverlayGeneric*>();
}

void TBlendView::replaceInManager(UInt32 oldIndex, UInt32 newIndex)
{
    // A QPointer reads as null before a manager is assigned and again once it is destroyed; there
    // are no panels to slide then.
    if (theBlendManager)
        theBlendManager->replaceBlend(oldIndex, newIndex);
}

void TBlendView::recalcFromScratch()
{
    CGImageRelease(theCGPreRendered);
    CGImageRelease(theCGRendered);
    CGContextRef working = createCropContext();
    if (!working)
        return;
    theData->applyAllFxToContext(working);
    theData->applyFrameToContext(working);
    if (theData->useText)
        theData->applyAllTextToContext(working);
    theData->applyCopyright(working);
    CGContextRestoreGState(working);
    // Taken before the transformation, so that blendHasChanged can reshape again without repeating
    // the stages above.
    theCGPreRendered = CGBitmapContextCreateImage(working);
    TBlendGeneric* blend = currentBlend();
    if (blend && blend->requiresImageTransformation())
        blend->applyImageTransformationForBlend(working);
    theCGRendered = CGBitmapContextCreateImageAndRelease(working);
    maskRendered();
}

void TBlendView::maskRendered()
{
    CGImageRelease(theCGMasked);
    TBlendGeneric* blend = currentBlend();
    if (!blend) {
        // With no blend there is no mask to apply, and the masked picture is simply the composite.
        theCGMasked = theCGRendered;
        return;
    }
    // The grey bitmap has the composite's pixel size, so each mask sample falls on its own pixel.
    // White keeps the picture there, black makes it transparent.
    CGContextRef grey = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(pixelRectOf(theCGRendered), true);
    blend->applyBlendToContext(grey);
    const CGImageRef mask = CGBitmapContextCreateImageAndRelease(grey);
    theCGMasked = CGImageCreateWithMask(theCGRendered, mask);
}

void TBlendView::blendHasChanged()
{
    CGImageRelease(theCGMasked);
    if (!theCGPreRendered || !theCGRendered) {
        recalcFromScratch();
        update();
        return;
    }
    theData->setWorking(true);
    TBlendGeneric* blend = currentBlend();
    if (blend && blend->requiresImageTransformation()) {
        // The size has to be read before the picture is released in the next line.
        const CGRect r = pixelRectOf(theCGRendered);
        CGImageRelease(theCGRendered);
        CGContextRef working = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(r, true);
        // Starting from the untransformed composite keeps transformations from piling up when a
        // blend's setting changes several times.
        CGContextDrawImage(working, r, theCGPreRendered);
        blend->applyImageTransformationForBlend(working);
        theCGRendered = CGBitmapContextCreateImageAndRelease(working);
    }
    maskRendered();
    theData->setWorking(false);
    update();
}

void TBlendView::switchBlend(QObject*) { switchToCurrent(); }

void TBlendView::drawRect(CGContext* context)
{
    if (!theCGMasked) {
        TOverlayView::drawRect(context);
        return;
    }
    const CGRect bounds = CGRectMake(0, 0, width(), height());
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, bounds);
    CGContextSetFillColorSpace(context, CGColorSpaceCreatePattern(nullptr));
    const CGPatternCallbacks callbacks{0, &UBLENDVIEW_DRAWMYPATTERN, nullptr};
    // The step equals the tile's size in both directions, so the tiles abut. The pattern is a
    // coloured one: its callback sets the greys, and the fill below passes nothing but an alpha.
    const CGPatternRef checkerboard =
        CGPatternCreate(nullptr, CGRectMake(0, 0, kTile, kTile), CGAffineTransformIdentity, kTile, kTile,
                        kCGPatternTilingNoDistortion, true, &callbacks);
    const CGFloat opaque = 1;
    CGContextSetFillPattern(context, checkerboard, &opaque);
    CGContextFillRect(context, bounds);
    const CGRect target = getTargetBounds();
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(context, theCGMasked, target, 0, 1, false);
    if (theData)
        drawPassePartoutOutline(context, *theData, target);
    CGContextRestoreGState(context);
}
