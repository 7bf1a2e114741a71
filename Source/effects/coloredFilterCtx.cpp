/*
 * Composites one colour over the whole bitmap; a decides how much of the picture shows through.
 */
#include "effects/coloredFilterCtx.h"

void COLOREDFILTERCTX_COLOREDFILTERFX(CGContext* context, float r, float g, float b, float a)
{
    if (!context)
        return;
    // Keeps the new fill colour from leaking to the caller.
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, r, g, b, a);
    CGContextFillRect(context, CGRectMake(0, 0, CGFloat(CGBitmapContextGetWidth(context)),
                                          CGFloat(CGBitmapContextGetHeight(context))));
    CGContextRestoreGState(context);
}
