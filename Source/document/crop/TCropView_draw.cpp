// Painting of the crop view, its guide and colour-scheme selectors, and the
// two information texts.
#include "document/crop/TCropView.h"

#include "document/crop/COFibonacci.h"
#include "document/crop/TCropViewColors.h"
#include "document/crop/TCropViewInfo.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/quartz/RowBands.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CODrawHUD.h"

#include <QTimer>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Paints the crop view in layers: background and picture, shading around the crop, crop lines,
// handles, guides, and the grid while rotation is enabled. Each paint first tries
// paintFromBackdrop, which works in row bands and can reuse a kept backdrop; if that returns false
// it has drawn nothing, and drawRect paints the layers straight into the context. Both routes
// share the same scene functions and read the same state, above all theCropRect, colorScheme and
// guideType, so the selectors only store a value and ask for a repaint. The information texts are
// refreshed from the event loop, after the paint.
void setFill(CGContext* context, const CGColor& c)
{
    CGContextSetRGBFillColor(context, c.red, c.green, c.blue, c.alpha);
}

// A rect in points, y up, as device pixels of a bitmap of that height, y down.
QRectF deviceRect(const CGRect& r, qreal ratio, int height)
{
    // The flip measures the rect's top edge down from the bitmap's top. At ratio 2 and height 200,
    // a rect at y 10 of height 30 has its top at 200 - 40 * 2 = 120 and is 60 pixels high.
    return QRectF(r.origin.x * ratio, height - (r.origin.y + r.size.height) * ratio, r.size.width * ratio,
                  r.size.height * ratio);
}

QRectF toQRectF(const CGRect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height); }

// Finite and small enough that its device pixels fit an int.
bool withinReach(const CGRect& r)
{
    constexpr CGFloat kReach = 1e6;
    // A NaN compares false here, so it is turned down together with the infinities and the large
    // values.
    return std::fabs(r.origin.x) < kReach && std::fabs(r.origin.y) < kReach && std::fabs(r.size.width) < kReach
           && std::fabs(r.size.height) < kReach;
}

// With LUMAVISTA_REPORT_FIRST_PICTURE set, the first paint that shows a
// picture prints the steady clock's seconds on stderr: the window test times
// the way from the command line to the picture with it.
void reportFirstPicture()
{
    // Set once, on the first call: without the variable it starts as true, so the line is never
    // printed; with it, the exchange below lets only the first call through.
    static bool reported = !qEnvironmentVariableIsSet("LUMAVISTA_REPORT_FIRST_PICTURE");
    if (std::exchange(reported, true))
        return;
    const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "first picture painted at %.6f\n", now.count());
    std::fflush(stderr);
}

} // namespace

void TCropView::paintEvent(QPaintEvent*)
{
    // The texts are set after the painting pass: a label changing its text
    // while the window paints could ask for another pass, and so on.
    scheduleInfoUpdate();
    NSGraphicsContext graphics(this);
    // False means that the target is still untouched, so drawRect can start from scratch.
    if (!paintFromBackdrop(graphics))
        drawRect(graphics.graphicsPort());
    if (theCGRendered)
        reportFirstPicture();
}

void TCropView::drawRect(CGContext* context)
{
    // A preview shows the picture alone, without shading, lines or marks.
    if (preview_) {
        drawBackdrop(context);
        return;
    }
    if (!hasPicture()) {
        drawEmptyView(context);
        return;
    }
    drawBackdrop(context);
    if (liveResize)
        scaleCropRect();
    drawCropRect(context);
    drawMarks(context);
}

void TCropView::drawBackdrop(CGContext* context) { drawBackdropScene(context, backdropScene()); }

// Draws from the scene alone and reads no member of the view, so one snapshot serves the direct
// paint, the bands and the kept backdrop alike.
void TCropView::drawBackdropScene(CGContext* context, const BackdropScene& scene)
{
    // The fill colour stays set: the shading of a scheme without its own colour uses it.
    setFill(context, scene.colors.background);
    CGContextFillRect(context, scene.work);
    if (!scene.image)
        return;
    // Outside a live resize the rect has the image's own size in device pixels and starts on a
    // whole pixel, so the image needs no special scaling.
    if (!scene.stretched) {
        CGContextDrawImage(context, scene.picture, scene.image);
        return;
    }
    // The nearest pixels: filtering the picture again for every step of a
    // live resize would hold each step up.
    CGContextSaveGState(context);
    // Set inside a saved state, so that later drawing in this context keeps its own interpolation.
    CGContextSetInterpolationQuality(context, kCGInterpolationNone);
    CGContextDrawImage(context, scene.picture, scene.image);
    CGContextRestoreGState(context);
}

void TCropView::drawMarks(CGContext* context)
{
    drawHandlesAndGuides(context);
    if (rotEnable)
        drawGrid(context);
}

void TCropView::drawHandlesAndGuides(CGContext* context)
{
    // A fixed size gets no handles, since dragging one would change the size.
    if (handlesAllowed(theData->aspectIndex))
        drawHandles(context);
    drawGuides(context);
}

// Paints background, picture and shading band by band, then lines, handles, guides and grid over
// the whole context. Each refusal comes before the first drawing call, because the caller then
// paints everything again through drawRect.
bool TCropView::paintFromBackdrop(const NSGraphicsContext& graphics)
{
    CGContext* context = graphics.graphicsPort();
    const qreal ratio = graphics.backingScaleFactor();
    QImage* target = CGBitmapContextGetQImage(context);
    // There is no target when the context does not draw into a QImage; the bands need its pixels.
    if (!hasPicture() || preview_ || !theCGRendered || !target)
        return false;
    if (liveResize)
        scaleCropRect();
    // Tested after the crop has been scaled, since the shading and lines below use the rect as it
    // is now.
    if (!withinReach(theCropRect))
        return false;
    // The backdrop covers W, which must lie on whole pixels; the bands paint
    // whole rows of it, so the paint must take in all of it.
    const QRectF workF = deviceRect(getWorkBounds(), ratio, target->height());
    const QRect work = workF.toRect();
    // At ratio 1.5 a width of 101 points gives 151.5 pixels, which no whole rect can equal. What
    // is left after the subtraction is a part of W outside this paint's region; a partial repaint
    // therefore goes through drawRect.
    if (workF != QRectF(work) || !(QRegion(work) - graphics.deviceRegion()).isEmpty())
        return false;
    // A display picture painted once is kept for the paints after it (a
    // drag's); a step of a turn paints each of its pictures once, straight.
    const CropBackdrop::Key key{renderCount_, theCGRendered.get(), target->size(), work, ratio, colorScheme};
    const BackdropScene scene = backdropScene();
    // The first paint with a key only records it, the second builds the backdrop, and later ones
    // reuse it for as long as the key stays equal. A change of picture, size, ratio or scheme
    // changes the key.
    if (!backdrop_.holds(key) && key == lastPainted_)
        backdrop_.build(key, [&scene](CGContext* c) { drawBackdropScene(c, scene); });
    // Must follow the test above; set any earlier, the key would match itself and each new picture
    // would be built on its first paint.
    lastPainted_ = key;
    // Asked again after the build, so that a fresh backdrop serves this same paint, and a backdrop
    // that is not held falls back to drawing the scene.
    const bool kept = backdrop_.holds(key);
    const ShadingScene shading{shadingRects(), scene.colors};
    // Taken once, ahead of the bands: bits() detaches a shared image, which would move the pixels.
    uchar* const into = target->bits();
    const qsizetype stride = target->bytesPerLine();
    // QRect::bottom() is the last row inside, while the bands take an end row outside: top 10 and
    // height 50 give bottom 59 and an end of 60.
    drawInRowBands(*target, ratio, work.top(), work.bottom() + 1, [&](CGContext* band, int top, int bottom) {
        if (kept)
            backdrop_.copyInto(into, stride, QRect(work.left(), top, work.width(), bottom - top));
        else
            drawBackdropScene(band, scene);
        // The context as drawBackdrop leaves it.
        setFill(band, scene.colors.background);
        fillShadingScene(band, shading);
    });
    // The bands set colours in their own contexts, so the main one is brought to the state
    // drawBackdrop leaves behind.
    setFill(context, scene.colors.background);
    strokeCropLines(context);
    drawHandlesAndGuides(context);
    if (rotEnable)
        drawGridLayer(context, *target, ratio);
    return true;
}

// Gathers what the backdrop needs in one value. Without a rendered image the picture rect is zero,
// and drawBackdropScene stops after the background.
TCropView::BackdropScene TCropView::backdropScene() const
{
    return {getWorkBounds(), cropViewColors(colorScheme), theCGRendered ? displayPictureRect() : CGRectZero,
            theCGRendered, liveResize};
}

// Keeps the grid as a transparent image of the target's size and redraws it only when the target
// bounds, the size or the ratio change; other paints just lay the image over the picture.
void TCropView::drawGridLayer(CGContext* context, QImage& target, qreal ratio)
{
    const GridKey key{toQRectF(getTargetBounds()), target.size(), ratio};
    if (!gridLayer_ || gridKey_ != key) {
        // Dropped before the new one is made. If that fails, the empty layer makes the next paint
        // try again, whatever gridKey_ still holds.
        gridLayer_.reset();
        CGContextRef layer =
            CGBitmapContextCreate(nullptr, std::size_t(target.width()), std::size_t(target.height()), 8, 0,
                                  CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
        // Without a layer the grid is drawn straight into the view's context, so it still shows.
        if (!layer) {
            drawGrid(context);
            return;
        }
        // drawGrid works in points; the scale brings them to the layer's device pixels.
        CGContextScaleCTM(layer, ratio, ratio);
        drawGrid(layer);
        gridLayer_ = CGBitmapContextCreateImageAndRelease(layer);
        gridKey_ = key;
    }
    // The layer's full extent in points, the same for each band: 2400 pixels at ratio 2 are 1200
    // points.
    const CGRect all = CGRectMake(0, 0, target.width() / ratio, target.height() / ratio);
    drawInRowBands(target, ratio, 0, target.height(),
                   [&](CGContext* band, int, int) { CGContextDrawImage(band, all, gridLayer_); });
}

// Centres the picture on the target bounds, with its pixel size turned into points.
CGRect TCropView::displayPictureRect() const
{
    const qreal ratio = devicePixelRatioF();
    const CGRect t = getTargetBounds();
    // During a live resize the picture made for an earlier size is stretched
    // to the size render() makes it at once the size rests.
    const CGSize pixels =
        liveResize ? displayPixels() : CGSizeMake(CGImageGetWidth(theCGRendered), CGImageGetHeight(theCGRendered));
    const CGFloat w = pixels.width / ratio;
    const CGFloat h = pixels.height / ratio;
    // Moves the origin to a whole device pixel, so that the picture is not smeared over two. At
    // ratio 2 an image 801 pixels wide, centred on 300, starts at 99.75, which is 199.5 pixels,
    // and is moved to 200 pixels, or 100 points.
    const auto snapped = [ratio](CGFloat points) { return std::round(points * ratio) / ratio; };
    return CGRectMake(snapped(CGRectGetMidX(t) - w / 2), snapped(CGRectGetMidY(t) - h / 2), w, h);
}

void TCropView::drawEmptyView(CGContext* context)
{
    drawEmptyState(context, getWorkBounds(), theData ? theData->qorLogo : CGImageRef());
}

// A colour the scheme lacks is left as the caller set it, so what is set beforehand counts.
void TCropView::colorByColorScheme(CGContext* context)
{
    const CropViewColors colors = cropViewColors(colorScheme);
    if (colors.shading)
        setFill(context, *colors.shading);
    if (const auto& l = colors.lines)
        CGContextSetRGBStrokeColor(context, l->red, l->green, l->blue, l->alpha);
}

// The areas below, above, left and right of the crop, y up. The first two span the full width of W
// and the side ones only the crop's height, so translucent shading is not laid twice at the
// corners. With W from 0 to 600 and a crop from 100 to 400, the first is 100 high and the second
// 200.
std::array<CGRect, 4> TCropView::shadingRects() const
{
    const CGRect w = getWorkBounds();
    const CGRect c = theCropRect;
    const CGFloat wTop = w.origin.y + w.size.height, wRight = w.origin.x + w.size.width;
    const CGFloat cTop = c.origin.y + c.size.height, cRight = c.origin.x + c.size.width;
    return {CGRectMake(w.origin.x, w.origin.y, w.size.width, c.origin.y - w.origin.y),
            CGRectMake(w.origin.x, cTop, w.size.width, wTop - cTop),
            CGRectMake(w.origin.x, c.origin.y, c.origin.x - 1, c.size.height),
            CGRectMake(cRight, c.origin.y, wRight - cRight, c.size.height)};
}

void TCropView::drawCropRect(CGContext* context)
{
    fillShading(context);
    strokeCropLines(context);
}

void TCropView::fillShading(CGContext* context)
{
    fillShadingScene(context, {shadingRects(), cropViewColors(colorScheme)});
}

void TCropView::fillShadingScene(CGContext* context, const ShadingScene& scene)
{
    // Keeps the shading colour from leaking into whatever is drawn next.
    CGContextSaveGState(context);
    // As colorByColorScheme: a scheme without a shading colour of its own
    // leaves the fill colour set (drawBackdrop's, the background's).
    if (scene.colors.shading)
        setFill(context, *scene.colors.shading);
    for (const CGRect& r : scene.rects)
        CGContextFillRect(context, r);
    CGContextRestoreGState(context);
}

void TCropView::strokeCropLines(CGContext* context)
{
    const CGRect w = getWorkBounds();
    const CGRect c = theCropRect;
    const CGFloat wTop = w.origin.y + w.size.height, wRight = w.origin.x + w.size.width;
    const CGFloat cTop = c.origin.y + c.size.height, cRight = c.origin.x + c.size.width;
    CGContextSaveGState(context);
    colorByColorScheme(context);
    // The lines run from edge to edge of W, past the crop's corners, rather than framing the crop
    // alone.
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, c.origin.x, w.origin.y, c.origin.x, wTop);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, cRight, w.origin.y, cRight, wTop);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, w.origin.x, c.origin.y, wRight, c.origin.y);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, w.origin.x, cTop, wRight, cTop);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

void TCropView::drawHandles(CGContext* context)
{
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 56.0 / 255, 117.0 / 255, 215.0 / 255, 0.5);
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 0.75);
    CGContextSetLineWidth(context, 1);
    CGContextSetShouldAntialias(context, true);
    // The handles are numbered as in keptRatio's table, where odd numbers are corners, even ones
    // edges, and 5 is the bottom right.
    for (int handle = 1; handle <= 8; ++handle) {
        const CGRect square = CGCOCOAGLUE_CGGETHANDLEFORFRAME(theCropRect, handle, 5);
        CGContextFillEllipseInRect(context, square);
        CGContextStrokeEllipseInRect(context, square);
    }
    CGContextRestoreGState(context);
}

CGRect TCropView::guideFrame() const
{
    // With an active passe-partout the guides divide the frame calculated from the crop, not the
    // crop itself.
    return theData && theData->passePartoutActive ? theData->calculatePasspartout(theCropRect) : theCropRect;
}

void TCropView::drawGuides(CGContext* context)
{
    const CGRect g = guideFrame();
    CGContextSaveGState(context);
    if (theData && theData->passePartoutActive)
        drawPassepartout(g, theCropRect, context, 1, 1, 0, 0.75);
    // The helpers for cross hairs, thirds and diagonals are passed no colour and rely on the
    // stroke set here, whereas the spiral takes its own as arguments.
    CGContextSetRGBStrokeColor(context, 1, 0, 0, 0.5);
    CGContextSetLineWidth(context, 1);
    CGContextSetShouldAntialias(context, true);
    // A value outside 1 to 4 draws no guide, though an active passe-partout has been drawn by
    // then.
    switch (guideType) {
    case 1: drawCrossHairs(context); break;
    case 2:
        drawCrossHairs(context);
        drawRuleOfThirds(context);
        break;
    case 3:
        drawDiagonalGuides(context);
        drawCrossHairs(context);
        break;
    case 4:
        // The selector counts from 0 and the spiral types from 1, so segment 0 asks for type 1.
        COFIBONACCI_DOFIBONACCISPIRALINCONTEXT(context, g, SInt16(fiboType + 1), 1, 0, 0, 0.5, 1, true, true, 8);
        break;
    default: break;
    }
    CGContextRestoreGState(context);
}

void TCropView::drawGrid(CGContext* context)
{
    if (rotEnable)
        CODRAWHUD_CODRAWGRIDINFRAME(context, getTargetBounds(), 25, 1, 1, 0, 0.5);
}

void TCropView::drawCrossHairs(CGContext* context) { CODRAWHUD_CODRAWCROSSHAIRSINFRAME(context, guideFrame()); }
void TCropView::drawRuleOfThirds(CGContext* context) { CODRAWHUD_CODRAWRULEOFTHIRDSINFRAME(context, guideFrame()); }
void TCropView::drawDiagonalGuides(CGContext* context) { CODRAWHUD_CODRAWDIAGONALGUIDESINFRAME(context, guideFrame()); }

void TCropView::drawPassepartout(CGRect passepartout, CGRect inFrame, CGContext* withContext, CGFloat R, CGFloat G,
                                 CGFloat B, CGFloat A)
{
    CGContextSaveGState(withContext);
    CGContextSetRGBStrokeColor(withContext, R, G, B, A);
    CODRAWHUD_CODRAWPASSEPARTOUTINFRAME(withContext, passepartout, inFrame);
    CGContextRestoreGState(withContext);
}

// ---- Selectors --------------------------------------------------------------------

void TCropView::setGuideType(int segment)
{
    guideType = segment;
    // 4 is the spiral in drawGuides, the one guide that reads fiboType.
    setShowFibo(guideType == 4);
    update();
}

void TCropView::setFiboType(int segment)
{
    fiboType = segment;
    update();
}

void TCropView::setColorScheme(int segment)
{
    // The scheme is part of the backdrop's key, so a backdrop kept in the old colours is not
    // reused.
    colorScheme = segment;
    update();
}

// Nothing is stored here: drawGuides reads the passe-partout's state from theData at each paint.
void TCropView::togglePassePartout() { update(); }
void TCropView::pptChanged() { update(); }

// ---- Information ------------------------------------------------------------------

void TCropView::scheduleInfoUpdate()
{
    // Several paints before the timer fires share one update.
    if (infoUpdatePending_)
        return;
    infoUpdatePending_ = true;
    // A zero timer fires once control is back in the event loop. With the view as its context
    // object, it is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the texts are set, so that a paint they cause can schedule the next
        // update.
        infoUpdatePending_ = false;
        updateCropInfo();
    });
}

void TCropView::updateCropInfo()
{
    setTheCropInfo(cropInfoText(theData.get()));
    updatePptInfo();
}

void TCropView::updatePptInfo()
{
    float h = 0, v = 0;
    getHAspect(h, v);
    if (thePptInfo)
        thePptInfo->setText(pptInfoText(theData.get(), h, v));
}
