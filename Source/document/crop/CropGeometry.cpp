/*
 * Computes crop rectangles from pointer positions, gestures and key steps, without keeping state
 * of its own. A hit test gives the handle or area; the caller then holds a drag value with the
 * starting crop and asks it for a new rectangle at each point. Results are either limited, pushed
 * back inside the target or refused.
 */
#include "document/crop/CropGeometry.h"

#include "toolkit/CGCocoaGlue.h"

#include <algorithm>

namespace CropGeometry {

namespace {

constexpr CGFloat kHandleSize = 5; // half the side of a handle's square

bool holdsLeftEdge(int handle) { return handle == 1 || handle == 7 || handle == 8; }
bool holdsTopEdge(int handle) { return handle >= 1 && handle <= 3; }

// The delta corrected so that the handle's coordinate stays within [low, high].
CGFloat limited(CGFloat coordinate, CGFloat delta, CGFloat low, CGFloat high)
{
    if (coordinate + delta > high)
        delta = high - coordinate;
    // Tested last, so the low limit wins should the two ever cross.
    if (coordinate + delta < low)
        delta = low - coordinate;
    return delta;
}

} // namespace

int hitTest(CGRect crop, CGRect target, CGPoint point, AspectCode aspectCode)
{
    int hit = -1;
    for (int handle = 1; handle <= 8; ++handle)
        if (CGRectContainsPoint(CGCOCOAGLUE_CGGETHANDLEFORFRAME(crop, handle, kHandleSize), point))
            hit = handle;
    if (hit < 0 && CGRectContainsPoint(target, point))
        hit = 0;
    // This also holds for the part of a handle square that sticks out of the target, where a plain
    // point would give -1.
    if (hit > 0 && !handlesAllowed(aspectCode))
        hit = 0;
    return hit;
}

HandleDrag HandleDrag::begin(int handle, CGPoint start, CGRect crop, CGRect target)
{
    HandleDrag d;
    d.handle = handle;
    d.start = start;
    d.startCrop = crop;
    // Handles 2 and 6 sit in the middle of the top and bottom edges and move only vertically; 4
    // and 8 are the sides.
    d.movesX = handle != 2 && handle != 6;
    d.movesY = handle != 4 && handle != 8;
    d.minX = target.origin.x;
    d.maxX = target.origin.x + target.size.width;
    d.minY = target.origin.y;
    d.maxY = target.origin.y + target.size.height;
    // The held edge is stopped by the opposite one. With a crop from x = 20 to 120, a left handle
    // gets maxX = 110, any other minX = 30.
    if (holdsLeftEdge(handle))
        d.maxX = crop.origin.x + crop.size.width - kMinimumCropSide;
    else
        d.minX = crop.origin.x + kMinimumCropSide;
    if (holdsTopEdge(handle))
        d.minY = crop.origin.y + kMinimumCropSide;
    else
        d.maxY = crop.origin.y + crop.size.height - kMinimumCropSide;
    return d;
}

CGRect HandleDrag::grownTo(CGPoint point) const
{
    CGFloat dx = movesX ? point.x - start.x : 0;
    CGFloat dy = movesY ? point.y - start.y : 0;
    dx = limited(CGCOCOAGLUE_CGGETXFROMHANDLE(startCrop, handle), dx, minX, maxX);
    dy = limited(CGCOCOAGLUE_CGGETYFROMHANDLE(startCrop, handle), dy, minY, maxY);
    return CGCOCOAGLUE_CGGROWFRAMEBYHANDLE(startCrop, dx, dy, handle);
}

CGRect CropDrag::movedTo(CGPoint point) const
{
    // Measured from the starting crop, not the last one, so a pointer that returns to its start
    // brings the crop back exactly.
    return pushInside(CGRectOffset(startCrop, point.x - start.x, point.y - start.y), target);
}

CGRect pushInside(CGRect c, CGRect t)
{
    if (c.origin.x < t.origin.x)
        c.origin.x = t.origin.x;
    if (c.origin.y < t.origin.y)
        c.origin.y = t.origin.y;
    // Comes after the left test, so it wins for a rect wider than the target: 120 in 0 to 100 ends
    // at x = -20.
    if (c.origin.x + c.size.width > t.origin.x + t.size.width)
        c.origin.x = t.origin.x + t.size.width - c.size.width;
    if (c.origin.y + c.size.height > t.origin.y + t.size.height)
        c.origin.y = t.origin.y + t.size.height - c.size.height;
    return c;
}

CGRect pinched(CGRect crop, CGRect target, double magnification)
{
    // A negative inset grows the rect: 200 wide with 0.1 gains 20 on each side and becomes 240.
    CGRect c = CGRectInset(crop, -magnification * crop.size.width, -magnification * crop.size.height);
    if (c.size.width > target.size.width || c.size.height > target.size.height)
        c = crop;
    // Shrinking stops where a handle drag would: a pinch must not collapse the crop.
    if (magnification < 0 && (c.size.width < kMinimumCropSide || c.size.height < kMinimumCropSide))
        c = crop;
    return pushInside(c, target);
}

std::optional<CGRect> nudged(CGRect crop, CGRect target, int dh, int dv)
{
    const CGRect c = CGRectOffset(crop, dh, dv);
    // Touching an edge is still allowed; a step that would cross it is refused whole, not
    // shortened.
    if (c.origin.x + c.size.width > target.origin.x + target.size.width || c.origin.x < target.origin.x
        || c.origin.y + c.size.height > target.origin.y + target.size.height || c.origin.y < target.origin.y)
        return std::nullopt;
    return c;
}

float rotated(float current, double degrees)
{
    // The sum is limited, not the step: 20 plus 5 gives 22.5.
    return std::clamp(float(degrees + current), -kMaximumFineRotation, kMaximumFineRotation);
}

} // namespace CropGeometry
