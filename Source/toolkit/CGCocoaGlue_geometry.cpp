/*
 * Plain rectangle arithmetic: fitting, centring and clamping a rect in a frame, and the places and
 * effects of a frame's eight drag handles. Fitting settles only a size, answered at (0, 0) when it
 * computes one, and centring then places it; the clamping function uses both. Handles 1 to 3 run
 * along the max-y edge from min x to max x, 4 is the middle of the max-x edge, 5 to 7 run back
 * along the min-y edge, and 8 is the middle of the min-x edge. Point lookup, handle squares and
 * growing all depend on this numbering.
 */
#include "toolkit/CGCocoaGlue.h"

CGRect CGCOCOAGLUE_CGFITRECTINTOFRAMEPRESERVINGPROPORTIONS(CGRect rect, CGRect frame, bool enlarge)
{
    const CGFloat w = rect.size.width, h = rect.size.height;
    const CGFloat fw = frame.size.width, fh = frame.size.height;
    // Sides under 1 leave before the division below, so the aspect never divides by zero.
    if (w < 1 || h < 1)
        return rect;
    if (fw < 1 || fh < 1)
        return frame;
    if (!enlarge && w <= fw && h <= fh)
        return CGRectMake(0, 0, w, h);
    const CGFloat aspect = w / h;
    // Full width is tried first: 400 × 200 in 100 × 100 has aspect 2 and gives 100 × 50. For 200 ×
    // 400 the height would be 200, so it is held at 100 and the width becomes 50.
    CGFloat width = fw, height = fw / aspect;
    if (height > fh) {
        height = fh;
        width = aspect * fh;
    }
    return CGRectMake(0, 0, width, height);
}

CGRect CGCOCOAGLUE_CGCENTERRECTINRECT(CGRect rect, CGRect frame)
{
    rect.origin.x = frame.origin.x + (frame.size.width - rect.size.width) / 2;
    rect.origin.y = frame.origin.y + (frame.size.height - rect.size.height) / 2;
    return rect;
}

CGRect CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(CGRect rect, CGRect frame)
{
    // The clamping works with the frame's origin at (0, 0); the shift is added back at the end.
    const CGPoint shift = frame.origin;
    rect.origin.x -= shift.x;
    rect.origin.y -= shift.y;
    frame.origin = CGPointZero;
    if (rect.size.width > frame.size.width || rect.size.height > frame.size.height)
        rect = CGCOCOAGLUE_CGCENTERRECTINRECT(CGCOCOAGLUE_CGFITRECTINTOFRAMEPRESERVINGPROPORTIONS(rect, frame, false),
                                              rect);
    if (rect.origin.x < 0)
        rect.origin.x = 0;
    if (rect.origin.y < 0)
        rect.origin.y = 0;
    // For a rect no larger than the frame, this cannot push the origin below 0 again.
    if (rect.origin.x + rect.size.width > frame.size.width)
        rect.origin.x = frame.size.width - rect.size.width;
    if (rect.origin.y + rect.size.height > frame.size.height)
        rect.origin.y = frame.size.height - rect.size.height;
    rect.origin.x += shift.x;
    rect.origin.y += shift.y;
    return rect;
}

CGFloat CGCOCOAGLUE_CGGETXFROMHANDLE(CGRect frame, int handle)
{
    switch (handle) {
    case 1:
    case 7:
    case 8: return CGRectGetMinX(frame);
    case 2:
    case 6: return CGRectGetMidX(frame);
    case 3:
    case 4:
    case 5: return CGRectGetMaxX(frame);
    default: return 0;
    }
}

CGFloat CGCOCOAGLUE_CGGETYFROMHANDLE(CGRect frame, int handle)
{
    switch (handle) {
    case 1:
    case 2:
    case 3: return CGRectGetMaxY(frame);
    case 4:
    case 8: return CGRectGetMidY(frame);
    case 5:
    case 6:
    case 7: return CGRectGetMinY(frame);
    default: return 0;
    }
}

CGRect CGCOCOAGLUE_CGGETHANDLEFORFRAME(CGRect frame, int handle, double size)
{
    // Numbers outside 1 to 8 put the square on the frame's origin. The size is half a side: 3
    // gives a 6 × 6 square.
    CGPoint point = frame.origin;
    if (handle >= 1 && handle <= 8)
        point = {CGCOCOAGLUE_CGGETXFROMHANDLE(frame, handle), CGCOCOAGLUE_CGGETYFROMHANDLE(frame, handle)};
    return CGRectMake(point.x - size, point.y - size, 2 * size, 2 * size);
}

CGRect CGCOCOAGLUE_CGGROWFRAMEBYHANDLE(CGRect frame, CGFloat dx, CGFloat dy, int handle)
{
    // Handles on the min-x edge move the origin and take the same amount off the width, so the
    // opposite edge stays: x 10, width 50 and dx 5 give 15 and 45, still ending at 60.
    if (handle == 1 || handle == 7 || handle == 8) {
        frame.origin.x += dx;
        frame.size.width -= dx;
    } else {
        frame.size.width += dx;
    }
    if (handle == 5 || handle == 6 || handle == 7) {
        frame.origin.y += dy;
        frame.size.height -= dy;
    } else {
        frame.size.height += dy;
    }
    return frame;
}
