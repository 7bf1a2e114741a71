/*
 * Draws the size-dependence sign with the context's graphics state saved and restored around it.
 */
#include "overlays/TOverlayBackground.h"

void TOverlayBackground::drawRect(CGContext* context)
{
    CGContextSaveGState(context);
    drawSizeDependenceSign(context);
    CGContextRestoreGState(context);
}
