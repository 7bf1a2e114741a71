#pragma once
// Bitmap contexts for integer rectangles (the same pixel formats as the working
// bitmaps, but a context that cannot be made ends the process through the
// assertion), their description, device-RGB colours, one-colour images, rounded
// rectangles and regular polygons.

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"
#include "platform/quartz/CGPath.h"

#include <cstddef>

// The rect's size placed at frame.x + (frame.width − width) / 2, frame.y + (frame.height − height) / 2.
CGRect CGCOMMONPROCS_CENTERCGRECTINCGRECT(CGRect rect, CGRect frame);

// Premultiplied ARGB, rows of 4 × width bytes, each side at least 1. Without
// platformManaged the context draws into a zero-filled buffer that it owns.
CGContextRef CGCOMMONPROCS_ALLOCATERECTRGBCONTEXT(const Rect& r, bool platformManaged);
// 8-bit grey; sides are not raised, so an empty rect ends the process.
CGContextRef CGCOMMONPROCS_ALLOCATERECTGRAYCONTEXT(const Rect& r, bool platformManaged);
// All four zero for nil.
void CGCOMMONPROCS_GETCGBCONTEXTINFO(CGContext* context, std::size_t& width, std::size_t& height,
                                     std::size_t& bytesPerRow, void*& data);
void CGCOMMONPROCS_GETCONTEXTDIMS(CGContext* context, std::size_t& width, std::size_t& height);
// Nothing to do: a context's own buffer goes with the context.
void CGCOMMONPROCS_DISPOSECONTEXTBUFFER(CGContext* context);

CGColorRef CGCOMMONPROCS_CREATECGCOLOR(double red, double green, double blue, double alpha);
// An image of the rect's truncated size, the rect filled with the colour in its
// own coordinates (an origin other than (0, 0) leaves the rest clear); nil when no context.
CGImageRef CGCOMMONPROCS_CREATESOLIDRGBCOLORIMAGE(CGRect rect, float red, float green, float blue, float alpha);
CGImageRef CGCOMMONPROCS_CREATESOLIDCOLORIMAGE(CGRect rect, const RGBColor& color, double alpha);

// A rounded rectangle centred on rect's origin, width and height its full extents;
// stroked when stroke, else filled when fill.
void CGCOMMONPROCS_CGDRAWROUNDRECT(CGContext* context, CGRect rect, double radius, bool stroke, bool fill);
// Adds a rounded rectangle with corner ovals ow × oh to the current path (plain when either is 0).
void CGCOMMONPROCS_CGADDROUNDEDRECTTOPATH(CGContext* context, CGRect rect, CGFloat ovalWidth, CGFloat ovalHeight);
// n corners on the ellipse in rect from the start angle, the last line back to the
// first corner (not closed as a sub-path).
CGPathRef CGCOMMONPROCS_CREATEPOLYGONALPATHINRECT(CGRect rect, SInt16 corners, double startAngle);
