/*
 * Draws composition guides and margin lines over a frame. Each procedure works out its end points
 * from the frame, collects the segments in the context's current path and strokes them together at
 * the end. Nothing is kept between calls, but a path already begun on the context would be stroked
 * along with the guides.
 */
#include "toolkit/CODrawHUD.h"

#include "platform/quartz/CGContext.h"
#include "toolkit/CGCocoaGlue.h"

void CODRAWHUD_CODRAWGRIDINFRAME(CGContext* context, CGRect frame, CGFloat spacing, CGFloat r, CGFloat g, CGFloat b,
                                 CGFloat a)
{
    const CGFloat x = frame.origin.x, y = frame.origin.y;
    const CGFloat w = frame.size.width, h = frame.size.height;
    CGContextSetRGBStrokeColor(context, r, g, b, a);
    // A spacing of 0 or less would never end the loops.
    if (spacing > 0) {
        // The far edge is excluded: a height of 100 with spacing 25 gives lines at 0, 25, 50 and
        // 75 from the bottom.
        for (CGFloat yy = y; yy < y + h; yy += spacing)
            CGCOCOAGLUE_CGADDLINETOCONTEXT(context, x, yy, x + w, yy);
        for (CGFloat xx = x; xx < x + w; xx += spacing)
            CGCOCOAGLUE_CGADDLINETOCONTEXT(context, xx, y, xx, y + h);
    }
    CGContextStrokePath(context);
}

void CODRAWHUD_CODRAWRULEOFTHIRDSINFRAME(CGContext* context, CGRect frame)
{
    const CGFloat x = frame.origin.x, y = frame.origin.y;
    const CGFloat w = frame.size.width, h = frame.size.height;
    // With y 10 and height 90 the horizontal lines lie at 40 and 70.
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, x, y + h / 3, x + w, y + h / 3);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, x, y + 2 * h / 3, x + w, y + 2 * h / 3);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, x + w / 3, y, x + w / 3, y + h);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, x + 2 * w / 3, y, x + 2 * w / 3, y + h);
    CGContextStrokePath(context);
}

void CODRAWHUD_CODRAWDIAGONALGUIDESINFRAME(CGContext* context, CGRect frame)
{
    const CGFloat x = frame.origin.x, y = frame.origin.y;
    const CGFloat w = frame.size.width, h = frame.size.height;
    // Each segment covers a third of the width and of the height, so the middle of the frame stays
    // free. In a frame of 90 by 60 at the origin, the first runs from (0, 60) to (30, 40).
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, x, y + h, x + w / 3, y + 2 * h / 3);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, x + w, y + h, x + 2 * w / 3, y + 2 * h / 3);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, x, y, x + w / 3, y + h / 3);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, x + w, y, x + 2 * w / 3, y + h / 3);
    CGContextStrokePath(context);
}

void CODRAWHUD_CODRAWCROSSHAIRSINFRAME(CGContext* context, CGRect frame)
{
    const CGFloat cx = frame.origin.x + frame.size.width / 2;
    const CGFloat cy = frame.origin.y + frame.size.height / 2;
    // The arms have a fixed length, so they reach past a frame less than 20 points across.
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, cx - 10, cy, cx + 10, cy);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, cx, cy - 10, cx, cy + 10);
    CGContextStrokePath(context);
}

void CODRAWHUD_CODRAWPASSEPARTOUTINFRAME(CGContext* context, CGRect inner, CGRect frame)
{
    // The inner rectangle gives the lines' positions and the frame gives their extent. An inner
    // rectangle at x 10 with width 80 puts the upright lines at 10 and 90. Nothing is clipped, so
    // an inner edge outside the frame is still drawn.
    const CGFloat left = inner.origin.x, right = inner.origin.x + inner.size.width;
    const CGFloat bottom = inner.origin.y, top = inner.origin.y + inner.size.height;
    const CGFloat frameLeft = frame.origin.x, frameRight = frame.origin.x + frame.size.width;
    const CGFloat frameBottom = frame.origin.y, frameTop = frame.origin.y + frame.size.height;
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, left, frameBottom, left, frameTop);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, right, frameBottom, right, frameTop);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, frameLeft, bottom, frameRight, bottom);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, frameLeft, top, frameRight, top);
    CGContextStrokePath(context);
}
