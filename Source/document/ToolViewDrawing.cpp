/*
 * Draws what the tool views have in common: the plain background, the picture-less state and the
 * passe-partout outline. The last two save and restore the context's state, so their colours do
 * not leak into the caller's drawing; the background alone leaves its fill colour set.
 */
#include "document/ToolViewDrawing.h"

#include "document/UDataModel.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CGglue_text.h"
#include "toolkit/CODrawHUD.h"

#include <cmath>

void drawToolViewBackground(CGContext* context, CGRect bounds)
{
    CGContextSetRGBFillColor(context, kToolViewGreyLevel, kToolViewGreyLevel, kToolViewGreyLevel, 1);
    CGContextFillRect(context, bounds);
}

void drawEmptyToolView(CGContext* context, CGRect bounds, const CGImageRef& logo, const QString& hint)
{
    const CGSize size = bounds.size;
    CGContextSaveGState(context);
    drawToolViewBackground(context, bounds);
    if (logo) {
        // Half the square's side. Bounds of 300 × 400 have a diagonal of 500, so d is 100 and the
        // square is 200 wide with its corner at (50, 100).
        const CGFloat d = 0.2 * std::sqrt(size.width * size.width + size.height * size.height);
        const CGRect square = CGRectMake(size.width / 2 - d, size.height / 2 - d, 2 * d, 2 * d);
        CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(context, logo, square, 0, 0.05, false);
        CGContextSetRGBStrokeColor(context, 1, 1, 1, 0.1);
        CGContextStrokeRect(context, square);
    }
    // Earlier text may have left a matrix that would turn or scale the hint.
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    // The width less 20 and the start at 10 leave equal margins: 300 wide gives text of 280. The
    // casts need values within 16 bits.
    CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(context, SInt16(size.width - 20), SInt16(bounds.origin.x + 10),
                                         SInt16(bounds.origin.y + size.height / 2), Str255::fromQString(hint),
                                         "Helvetica", white, 0.5);
    CGContextRestoreGState(context);
}

void drawPassePartoutOutline(CGContext* context, const TDataModel& model, CGRect target)
{
    // Leaves before the state is saved, so every save below meets its restore.
    if (!model.passePartoutActive)
        return;
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, 1, 1, 0, 0.75);
    // The outline is worked out from the same target it is drawn in, so it follows the picture's
    // place and scale in the view.
    CODRAWHUD_CODRAWPASSEPARTOUTINFRAME(context, model.calculatePasspartout(target), target);
    CGContextRestoreGState(context);
}
