#pragma once
// Conversions between the older drawing world (16-bit Rect, y down) and Quartz
// (CGRect, y up), image sizes, and the 16-bit colour record to a colour object.

#include "platform/carbon/MacTypes.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"

CGRect CGGLUE_CGRECTMAKE(float x, float y, float width, float height);
// y turned over against the frame: y = frame.bottom − rectangle.bottom.
CGRect CGGLUE_QDRECTTOGCRECT(const Rect& rectangle, const Rect& frame);
// Without turning y over: y = frame.top + rectangle.top.
CGRect CGGLUE_QDRECTTOQDCGRECT(const Rect& rectangle, const Rect& frame);
void CGGLUE_QDCOORDS2CGCOORDS(SInt16 h, SInt16 v, const Rect& frame, float& x, float& y);
// Image crop rectangles keep the image's top-left origin: (left, top, width, height).
CGRect CGGLUE_QDCROP2CGCROP(const Rect& crop, const CGImageRef& image);
// 0 × 0 for no image.
void CGGLUE_GETIMAGEDIMS(const CGImageRef& image, SInt32& width, SInt32& height);
// (0, 0, height, width); all zero for no image; sides above 32767 are held at 32767.
Rect CGGLUE_GETIMAGERECT(const CGImageRef& image);
// The image's full size fitted into the frame in proportion (as
// COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONS, on 32-bit sizes); all zero for no image.
Rect CGGLUE_CALCPROPORTIONALIMAGEFORFRAME(const CGImageRef& image, const Rect& frame);
// Components from the high byte of each 16-bit value, alpha 0 to 255; a nil
// space or colour ends the process through the assertion.
CGColorRef CGGLUE_RGBCOLOR2CGCOLORREF(const RGBColor& color, SInt16 alpha, const CGColorSpaceRef& space);
