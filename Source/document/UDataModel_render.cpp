// The render stages the tool views build their pictures with (effects, frame,
// text boxes, logo and notice), and storing a dragged logo or notice.
#include "document/UDataModel.h"

#include "document/TextBoxLayout.h"
#include "platform/appkit/NSStringDrawing.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/COCommonprocs.h"
#include "toolkit/CocoaGlue.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString noticeFont = QStringLiteral("Helvetica");

CGRect contextBounds(CGContext* context)
{
    return CGRectMake(0, 0, double(CGBitmapContextGetWidth(context)), double(CGBitmapContextGetHeight(context)));
}

// The layer's image drawn over the target within rect at the opacity.
void drawLayer(CGContext* target, CGContext* layer, CGRect rect, CGFloat alpha)
{
    CGContextSaveGState(target);
    CGContextSetAlpha(target, alpha);
    // Shares the layer's pixels for the one draw instead of copying them.
    CGContextDrawImage(target, rect, CGImageCreateWithQImage(layer->image()));
    CGContextRestoreGState(target);
}

// How far along the free space (frame less rect) the rect lies; none when there is no free space.
std::optional<float> freeSpaceFraction(CGFloat offset, CGFloat frameSide, CGFloat rectSide)
{
    const CGFloat free = frameSide - rectSide;
    if (!(free > 0))
        return std::nullopt;
    return float(std::max(0.0, offset) / free);
}

} // namespace

void TDataModel::applyAllFxToContext(CGContext* context) const
{
    if (!context)
        return;
    for (const TFxGenericRef& fx : theFxList)
        fx->applyFxToContext(context);
}

bool TDataModel::isFxListSizeDependent() const
{
    return std::any_of(theFxList.begin(), theFxList.end(), [](const TFxGenericRef& fx) { return fx->isSizeDependent; });
}

void TDataModel::applyFrameToContext(CGContext* context) const
{
    if (!context || currentFrame >= UInt32(theFrames.size()))
        return;
    const CGRect bounds = contextBounds(context);
    CGContextRef layer = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(bounds, true);
    if (!layer)
        return;
    CGContextSaveGState(layer);
    theFrames.at(currentFrame)->applyFrameToContext(layer);
    CGContextRestoreGState(layer);
    drawLayer(context, layer, bounds, 1);
}

void TDataModel::applyAllTextToContext(CGContext* context) const
{
    if (!context)
        return;
    float wid = 0, hig = 0;
    getCurrentWid(wid, hig);
    const CGRect bounds = contextBounds(context);
    const std::optional<TextBoxLayout> boxes = textBoxesOverPicture(bounds, wid, hig);
    // Below a pixel there is no crop to lay text out in, nor a band to draw it into.
    if (!boxes || boxes->frames[0].size.height < 1)
        return;
    CGContextRef layer =
        CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, bounds.size.width, boxes->frames[0].size.height), true);
    COCOAGLUE_COASSERT(layer.get(), QStringLiteral("Allocating context in applyAllTextToContext before SetTextMatrix"),
                       true);
    const CGRect layerBounds = contextBounds(layer);
    const struct {
        const NSAttributedString& text;
        float alpha;
    } texts[] = {{lower, lowerAlpha}, {middle, middleAlpha}, {upper, upperAlpha}};
    for (std::size_t k = 0; k < 3; ++k) {
        if (texts[k].text.isEmpty())
            continue;
        // Laid out in crop pixels, as the text tool shows it, then scaled to the bitmap.
        NSAttributedStringDrawInContext(texts[k].text, layer, boxes->content.size.width, boxes->content.size.height,
                                        boxes->scale.width, boxes->scale.height);
        drawLayer(context, layer, boxes->frames[k], texts[k].alpha);
        CGContextClearRect(layer, layerBounds);
    }
}

void TDataModel::applyCopyright(CGContext* context) const
{
    if (!context)
        return;
    const CGRect t = contextBounds(context);
    const double lw0 = double(CGImageGetWidth(theLogo)), lh0 = double(CGImageGetHeight(theLogo));
    if (lw0 > 0 && lh0 > 0) {
        const double side = std::hypot(t.size.width, t.size.height) / 2 * logoSize;
        const double w = lw0 > lh0 ? side : lw0 * side / lh0;
        const double h = lw0 > lh0 ? lh0 * side / lw0 : side;
        const CGRect at = CGRectMake(t.origin.x + (t.size.width - w) * (1 - logoX), t.origin.y + (t.size.height - h) * logoY,
                                     w, h);
        CGContextSaveGState(context);
        CGContextSetAlpha(context, logoAlpha);
        CGContextDrawImage(context, at, theLogo);
        CGContextRestoreGState(context);
    }
    if (theCopyrightNotice.isNull())
        return;
    const double nw = t.size.width * 0.9 * noticeSize;
    const double fs = CGCOCOAGLUE_CALCFITTINGCFSTRINGSIZEFORWIDINCONTEXT(context, theCopyrightNotice, noticeFont, nw);
    const double nx = t.origin.x + (t.size.width - nw) * noticeX;
    const double ny = t.origin.y + (t.size.height - fs) * noticeY;
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    const float r = float(noticeColor.red), g = float(noticeColor.green), b = float(noticeColor.blue);
    if (noticeContrast) {
        CGCOCOAGLUE_DRAWCFSTRINGFITTINGWIDTHINCONTEXT(context, theCopyrightNotice, noticeFont, nw, nx + 1, ny - 1,
                                                      COCOMMONPROCS_COHICONTRAST(r), COCOMMONPROCS_COHICONTRAST(g),
                                                      COCOMMONPROCS_COHICONTRAST(b), noticeAlpha);
    }
    CGCOCOAGLUE_DRAWCFSTRINGFITTINGWIDTHINCONTEXT(context, theCopyrightNotice, noticeFont, nw, nx, ny, r, g, b,
                                                  noticeAlpha);
}

void TDataModel::setLogoRect(CGRect r, CGRect byFrame)
{
    // A rect that fills the frame in one direction keeps that position.
    if (const auto x = freeSpaceFraction(r.origin.x - byFrame.origin.x, byFrame.size.width, r.size.width))
        logoX = 1 - *x;
    if (const auto y = freeSpaceFraction(r.origin.y - byFrame.origin.y, byFrame.size.height, r.size.height))
        logoY = *y;
}

void TDataModel::setNoticeRect(CGRect r, CGRect byFrame)
{
    if (const auto x = freeSpaceFraction(r.origin.x - byFrame.origin.x, byFrame.size.width, r.size.width))
        noticeX = *x;
    if (const auto y = freeSpaceFraction(r.origin.y - byFrame.origin.y, byFrame.size.height, r.size.height))
        noticeY = *y;
}
