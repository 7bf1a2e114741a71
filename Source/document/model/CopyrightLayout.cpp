#include "document/model/CopyrightLayout.h"

#include "document/model/UDataModel.h"
#include "platform/quartz/CGContextUnicodeText.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/COCommonprocs.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by measuring and drawing; with different fonts the fitted size would not hold for the
// drawn text.
const char* const kNoticeFont = "Helvetica";

// One axis of a drag: the offset held to [low, high]; none when the rect fills the frame.
CGFloat heldOffset(CGFloat offset, CGFloat rectStart, CGFloat rectSide, CGFloat frameStart, CGFloat frameSide)
{
    // The negated comparison also catches sides that are not numbers, and past this line the low
    // bound is below the high one, as std::clamp requires.
    if (!std::isfinite(offset) || !(rectSide < frameSide))
        return 0;
    // In a frame from 0 to 100, a rect at 20 with side 30 may move by -20 to 50, so an offset of
    // 70 becomes 50.
    return std::clamp(offset, frameStart - rectStart, frameStart + frameSide - (rectStart + rectSide));
}

} // namespace

CGRect logoRectInFrame(const TDataModel& model, CGRect frame)
{
    const double lw = double(CGImageGetWidth(model.theLogo)), lh = double(CGImageGetHeight(model.theLogo));
    double w = 1, h = 1;
    if (lw > 0 && lh > 0) {
        // An 800 × 600 frame has the diagonal 1000, so logoSize 0.1 gives a side of 50, and a 200
        // × 100 logo becomes 50 × 25.
        const double side = std::hypot(frame.size.width, frame.size.height) / 2 * model.logoSize;
        w = lw > lh ? side : lw * side / lh;
        h = lw > lh ? lh * side / lw : side;
    }
    // One less logoX turns the distance from the right edge into one from the left: with 750 free
    // and logoX 0.025, the logo starts 731.25 from the frame's left.
    return CGRectMake(frame.origin.x + (frame.size.width - w) * (1 - model.logoX),
                      frame.origin.y + (frame.size.height - h) * model.logoY, w, h);
}

CGFloat noticeWidthInFrame(const TDataModel& model, CGRect frame) { return frame.size.width * 0.9 * model.noticeSize; }

CGRect noticeRectInFrame(const TDataModel& model, CGRect frame, double fontSize)
{
    const CGFloat nw = noticeWidthInFrame(model, frame);
    return CGRectMake(frame.origin.x + (frame.size.width - nw) * model.noticeX,
                      frame.origin.y + (frame.size.height - fontSize) * model.noticeY, nw, fontSize);
}

std::optional<float> freeSpaceFraction(CGFloat offset, CGFloat frameSide, CGFloat rectSide)
{
    // With frame side 800, rect side 360 and offset 110, the result is 110 / 440 = 0.25. The check
    // below keeps a zero or negative free space from being a divisor.
    const CGFloat free = frameSide - rectSide;
    if (!(free > 0) || !std::isfinite(offset))
        return std::nullopt;
    return float(std::clamp(offset / free, 0.0, 1.0));
}

CGPoint dragOffsetWithinFrame(CGRect rect, CGRect frame, CGPoint offset)
{
    return CGPointMake(heldOffset(offset.x, rect.origin.x, rect.size.width, frame.origin.x, frame.size.width),
                       heldOffset(offset.y, rect.origin.y, rect.size.height, frame.origin.y, frame.size.height));
}

double noticeFittingSize(const QString& text, CGFloat width)
{
    // An infinite width must not reach the loop below, since neither of its limits would ever be
    // passed.
    if (text.isNull() || !std::isfinite(width))
        return 1.0;
    // Without glyphs the advance stays 0 and the sizes always pass the width first.
    if (text.isEmpty())
        return 23.5;
    CGContextRef scratch = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 1, 1), true);
    CGContext* context = scratch.get();
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    CGContextSetCharacterSpacing(context, 1.0);
    // Invisible text paints nothing but still moves the text position, from which the advance is
    // read.
    CGContextSetTextDrawingMode(context, kCGTextInvisible);
    double size = 1.0;
    CGFloat advance = 0;
    // The size grows before it is measured, so the loop ends one step too far and the return takes
    // that step back: if 18.5 is the first size too wide, the result is 18. A text already too
    // wide at 1.5 gives 1.
    do {
        size += 0.5;
        CGContextSelectFont(context, kNoticeFont, size, kCGEncodingMacRoman);
        CGContextShowUnicodeTextAtPoint(context, 0, 0, text);
        advance = CGContextGetTextPosition(context).x;
    } while (advance <= width && size <= width);
    // Here the sizes ran past the width itself; 24 less the final step gives the fixed 23.5.
    if (size > width)
        size = 24.0;
    return size - 0.5;
}

void drawNoticeText(CGContext* context, const QString& text, double size, CGPoint at, const CGColor& colour,
                    CGFloat alpha)
{
    if (!context || text.isEmpty())
        return;
    // The saved state keeps the font, colours and drawing mode set here from reaching the caller's
    // later drawing.
    CGContextSaveGState(context);
    CGContextSetAllowsAntialiasing(context, true);
    CGContextSetShouldAntialias(context, true);
    CGContextSelectFont(context, kNoticeFont, float(size), kCGEncodingMacRoman);
    CGContextSetTextDrawingMode(context, kCGTextFillStroke);
    CGContextSetRGBFillColor(context, colour.red, colour.green, colour.blue, alpha);
    CGContextSetRGBStrokeColor(context, colour.red, colour.green, colour.blue, alpha);
    CGContextShowUnicodeTextAtPoint(context, at.x, at.y, text);
    CGContextRestoreGState(context);
}

void drawNotice(CGContext* context, const TDataModel& model, CGRect notice)
{
    // The colour's own alpha is not used.
    const CGColor colour = model.noticeColor;
    // The shadow is drawn first so that the notice itself covers it; with y up, one less in y is
    // one point down.
    if (model.noticeContrast) {
        const CGColor contrast{COCOMMONPROCS_COHICONTRAST(float(colour.red)),
                               COCOMMONPROCS_COHICONTRAST(float(colour.green)),
                               COCOMMONPROCS_COHICONTRAST(float(colour.blue)), 1};
        drawNoticeText(context, model.theCopyrightNotice, notice.size.height,
                       CGPointMake(notice.origin.x + 1, notice.origin.y - 1), contrast, model.noticeAlpha);
    }
    drawNoticeText(context, model.theCopyrightNotice, notice.size.height, notice.origin, colour, model.noticeAlpha);
}
