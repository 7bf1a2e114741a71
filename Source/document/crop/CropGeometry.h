#pragma once
// The crop tool's geometry on view rectangles (y up, points), apart from any
// widget: the hit test, the limits and growth of a handle drag, the move of a
// crop drag, pinching, nudging and the fine-rotation limit. T is the target
// bounds (where the picture is shown), C the crop.

#include "document/model/AspectRules.h"
#include "platform/quartz/CGGeometry.h"

#include <optional>

namespace CropGeometry {

// No moving edge comes closer than this to the opposite edge.
inline constexpr CGFloat kMinimumCropSide = 10;
inline constexpr float kMaximumFineRotation = 22.5f;

// 1 to 8 for a handle (the highest-numbered square containing the point wins),
// 0 for the crop area (anywhere inside T), -1 for nothing. A code whose
// handles are not allowed turns a handle into the crop area.
int hitTest(CGRect crop, CGRect target, CGPoint point, AspectCode aspectCode);

// Everything a handle drag fixes when it starts.
struct HandleDrag {
    int handle = 0;
    CGPoint start{};
    CGRect startCrop{};
    bool movesX = false;
    bool movesY = false;
    CGFloat minX = 0, maxX = 0, minY = 0, maxY = 0;

    static HandleDrag begin(int handle, CGPoint start, CGRect crop, CGRect target);
    // The start crop grown by the handle towards the point, its moving edges
    // kept inside T and away from the opposite edges.
    CGRect grownTo(CGPoint point) const;
};

// The crop moved by the point's offset from the start, then pushed inside T.
struct CropDrag {
    CGPoint start{};
    CGRect startCrop{};
    CGRect target{};

    CGRect movedTo(CGPoint point) const;
};

// Moves the rect (never resizes it) so that its left and bottom, then its
// right and top edges lie inside T.
CGRect pushInside(CGRect rect, CGRect target);

// The crop grown by m times its size on each side about its centre (shrunk for
// m < 0) and pushed inside T; the crop itself when the result would be wider or
// higher than T, or, when shrinking, narrower or lower than the minimum side.
CGRect pinched(CGRect crop, CGRect target, double magnification);

// The crop moved by whole points, or nothing when it would leave T on any side.
std::optional<CGRect> nudged(CGRect crop, CGRect target, int dh, int dv);

// The fine rotation after a gesture turned it further, within ±22.5 degrees.
float rotated(float current, double degrees);

} // namespace CropGeometry
