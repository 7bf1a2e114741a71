/*
 * Stands in for a batch tool: it paints a notice over the usual tool background and brings the
 * view selector back once a fade-in has ended.
 */
#include "tools/overlays/TBatchView.h"

#include "document/toolview/ToolViewDrawing.h"
#include "toolkit/CGglue_text.h"

TBatchView::TBatchView(QWidget* parent) : TOverlayView(parent) {}

void TBatchView::animationDidStop(bool finished)
{
    // An animation that was cut short must not count as switching in.
    if (!finished)
        return;
    didSwitchIn();
    // Only a fully opaque view releases the selector, so the end of a fade-out leaves it disabled.
    if (theViewSelector && !theViewSelector->isEnabled() && alphaValue() == 1) {
        theViewSelector->setEnabled(true);
        theViewSelector->setVisible(true);
    }
}

void TBatchView::drawRect(CGContext* context)
{
    const CGRect b = CGRectMake(0, 0, width(), height());
    CGContextSaveGState(context);
    drawToolViewBackground(context, b);
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    // The text sits at five eighths of the height: in a view 800 high, 400 + 100 = 500.
    CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(context, SInt16(b.size.width - 20), SInt16(b.origin.x + 10),
                                         SInt16(b.origin.y + b.size.height / 2 + b.size.height / 8),
                                         "Factory Will Be Available Soon", "Helvetica", white, 0.5);
    CGContextRestoreGState(context);
}
