// The render stages the tool views build their pictures with (effects, frame,
// text boxes, logo and notice), and storing a dragged logo or notice.
#include "document/model/UDataModel.h"

#include "document/model/CopyrightLayout.h"
#include "document/model/TextBoxLayout.h"
#include "platform/appkit/NSStringDrawing.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CocoaGlue.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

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
    if (CGImageGetWidth(theLogo) > 0 && CGImageGetHeight(theLogo) > 0) {
        CGContextSaveGState(context);
        CGContextSetAlpha(context, logoAlpha);
        CGContextDrawImage(context, logoRectInFrame(*this, t), theLogo);
        CGContextRestoreGState(context);
    }
    if (theCopyrightNotice.isNull())
        return;
    const double fs = noticeFittingSize(theCopyrightNotice, noticeWidthInFrame(*this, t));
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    drawNotice(context, *this, noticeRectInFrame(*this, t, fs));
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
