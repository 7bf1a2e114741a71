#pragma once
// Conversions between the older drawing world (16-bit Rect, y down) and Quartz
// (CGRect, y up), image sizes, and the 16-bit colour record to a colour object.

#include "platform/carbon/QDOffscreen.h"
#include "platform/carbon/QDPictToCGContext.h"
#include "platform/carbon/Quickdraw.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"

#include <memory>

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

// ---- Drawing into off-screen ports and held contexts ----
// Rectangles are relative to the target, y down; colours are 0…1 unless said.
// Port members begin a Quartz context on the port for one call. Members without
// NoFlush in their name flush before the context ends.

// The image stretched to r, turned by angle (radians, counter-clockwise, y up)
// about r's centre; clear makes the turned rectangle transparent first.
void CGGLUE_DRAWROTATEDIMAGEINCGRECT(CGContext* context, const CGImageRef& image, CGRect r, float angle, bool clear);

void CGGLUE_DRAWCGIMAGEINQDRECT(CGrafPtr port, const CGImageRef& image, const Rect& rect, float angle, bool clear);
void CGGLUE_DRAWCGIMAGEINQDRECTWITHCLIP(CGrafPtr port, const CGImageRef& image, const Rect& rect, const Rect& clip,
                                        float angle, bool clear);
// Shadows: offset in y-up points and blur radius, black at one third alpha; unturned.
void CGGLUE_DRAWCGIMAGEINQDRECTWITHSHADOW(CGrafPtr port, const CGImageRef& image, const Rect& rect, double dx,
                                          double dy, double blur, bool clear);
void CGGLUE_DRAWCGIMAGEINQDRECTWITHSHADOWANDCLIP(CGrafPtr port, const CGImageRef& image, const Rect& rect,
                                                 const Rect& clip, double dx, double dy, double blur, bool clear);
void CGGLUE_DRAWCGIMAGEINQDRECTWITHALPHA(CGrafPtr port, const CGImageRef& image, const Rect& rect, float angle,
                                         bool clear, double alpha);
void CGGLUE_DRAWCGIMAGEINQDRECTWITHALPHANOFLUSH(CGrafPtr port, const CGImageRef& image, const Rect& rect, float angle,
                                                bool clear, double alpha);
// Blend modes by their Quartz number; numbers outside the modes draw normally.
void CGGLUE_DRAWCGIMAGEINQDRECTWITHBLENDMODE(CGrafPtr port, const CGImageRef& image, const Rect& rect, float angle,
                                             bool clear, SInt16 blendMode);
void CGGLUE_DRAWCGIMAGEINQDRECTWITHBLENDMODENOFLUSH(CGrafPtr port, const CGImageRef& image, const Rect& rect,
                                                    float angle, bool clear, SInt16 blendMode);
void CGGLUE_DRAWCGIMAGEINQDRECTWITHBLENDMODEANDALPHA(CGrafPtr port, const CGImageRef& image, const Rect& rect,
                                                     float angle, bool clear, SInt16 blendMode, double alpha);
void CGGLUE_DRAWCGIMAGEINQDRECTWITHBLENDMODEANDALPHANOFLUSH(CGrafPtr port, const CGImageRef& image, const Rect& rect,
                                                            float angle, bool clear, SInt16 blendMode, double alpha);
// On a context the caller holds; rect is converted within frame.
void CGGLUE_DRAWCGIMAGEINCONTEXTWITHQDRECTBLENDMODEANDALPHA(CGContext* context, const Rect& frame,
                                                            const CGImageRef& image, const Rect& rect, float angle,
                                                            bool clear, SInt16 blendMode, double alpha);
void CGGLUE_DRAWCGIMAGEINBITMAPCONTEXTWITHQDRECT(CGContext* context, const CGImageRef& image, const Rect& rect,
                                                 float angle, bool clear, double alpha);

void CGGLUE_GWCLEARRECT(CGrafPtr port, const Rect& rect);
// Components are the high bytes of the colour; a nil port ends the process.
void CGGLUE_GWPAINTRECTWITHALPHA(CGrafPtr port, const Rect& rect, const RGBColor& color, UInt8 alpha);
// Fills, despite the name.
void CGGLUE_CONTEXTCLEARRECT(CGContext* context, CGRect rect, double red, double green, double blue, double alpha);
void CGGLUE_FRAMEROTATEDRECTINCGRECT(CGContext* context, CGRect rect, double red, double green, double blue,
                                     double alpha, float angle);
void CGGLUE_PAINTROTATEDRECTINCGRECT(CGContext* context, CGRect rect, double red, double green, double blue,
                                     double alpha, float angle);

void CGGLUE_CGLINEINGW(CGrafPtr port, SInt16 startX, SInt16 startY, SInt16 endX, SInt16 endY, double red, double green,
                       double blue, double alpha, double lineWidth, bool antialias);
void CGGLUE_CGLINEINGWNOFLUSH(CGrafPtr port, SInt16 startX, SInt16 startY, SInt16 endX, SInt16 endY, double red,
                              double green, double blue, double alpha, double lineWidth, bool antialias);
// With the port's own pen, 1 × 1, in the colour; the current port is kept.
void CGGLUE_QDFRAMERECTINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue);
void CGGLUE_CGFRAMERECTINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha,
                            double lineWidth);
void CGGLUE_CGFRAMERECTINGWWITHBLENDMODE(CGrafPtr port, const Rect& rect, double red, double green, double blue,
                                         double alpha, double lineWidth, UInt8 blendMode);
void CGGLUE_CGFRAMERECTINGWNOFLUSH(CGrafPtr port, const Rect& rect, double red, double green, double blue,
                                   double alpha);
void CGGLUE_CGFRAMERECTINGWNOFLUSHWITHCLIP(CGrafPtr port, const Rect& rect, const Rect& clip, double red, double green,
                                           double blue, double alpha);
void CGGLUE_CGFRAMERECTINGWWITHROT(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha,
                                   double angle);
void CGGLUE_CGFRAMEOVALINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha);
void CGGLUE_CGPAINTRECTINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha);
void CGGLUE_CGPAINTRECTINGWNOFLUSH(CGrafPtr port, const Rect& rect, double red, double green, double blue,
                                   double alpha);
void CGGLUE_CGPAINTRECTINGWWITHCLIP(CGrafPtr port, const Rect& rect, const Rect& clip, double red, double green,
                                    double blue, double alpha);
void CGGLUE_CGPAINTOVALINGW(CGrafPtr port, const Rect& rect, double red, double green, double blue, double alpha);
void CGGLUE_CGPAINTOVALINGWNOFLUSH(CGrafPtr port, const Rect& rect, double red, double green, double blue,
                                   double alpha);
void CGGLUE_CGPAINTRECTINGWWITHSHADOW(CGrafPtr port, const Rect& rect, double red, double green, double blue,
                                      double alpha, double dx, double dy, double blur);
// Justification 1 left, 2 centre, 3 right: a bar of length + 2 within rect's height.
void CGGLUE_CGPAINTJUSTIFIEDRECTINGWFORLEN(CGrafPtr port, const Rect& rect, SInt16 justification, SInt32 length,
                                           double red, double green, double blue, double alpha);

// A snapshot of the port's pixels; nil for a nil port.
CGImageRef CGGLUE_GWORLD2CGIMAGE(CGrafPtr port);
void CGGLUE_CGDRAWGWINGWWITHROT(CGrafPtr source, CGrafPtr destination, const Rect& rect, double angle);

// ---- Image operations: cuts, turns, inversion and grey copies ----

// The pixels in rect (rows from the top); sides below 1 become 1; nil for no image.
CGImageRef CGGLUE_CREATESUBIMAGEFROMQDRECT(const CGImageRef& image, const Rect& rect);
// The largest centred cut with the frame's proportions; nil for no image or an empty frame.
CGImageRef CGGLUE_CREATEBESTFITTINGIMAGEFORFRAME(const CGImageRef& image, const Rect& frame);
// Direction 0 centre, 1 left, 2 top-left, 3 top, 4 top-right, 5 right, 6 bottom-right,
// 7 bottom, 8 bottom-left; any other value centre.
CGImageRef CGGLUE_CREATEBESTFITTINGIMAGEFORFRAMEFROMDIRECTION(const CGImageRef& image, const Rect& frame,
                                                              SInt16 direction);
// Orientation code 3 half turn, 6 quarter turn clockwise, 8 counter-clockwise;
// any other code an unturned copy.
CGImageRef CGGLUE_CREATEROTATEIMAGEFROMIMAGE(const CGImageRef& image, SInt16 orientation);
CGImageRef CGGLUE_CREATELEFTROTATEDIMAGE(const CGImageRef& image);
CGImageRef CGGLUE_CREATERIGHTROTATEDIMAGE(const CGImageRef& image);
// Every colour inverted in place; a nil context ends the process.
void CGGLUE_INVERTCONTEXT(CGContext* context);
// A grey copy of the image's size; nil for no image.
CGImageRef CGGLUE_CREATEMASKFROMIMAGE(const CGImageRef& image);

// ---- Worlds and pixel buffers to images and back ----
// Buffers hold rows of 32-bit pixels, alpha first, one host-order word each, as worlds do.

// A snapshot of the port's pixels; an alert and nil when none can be made.
CGImageRef CGGLUE_GWORLD2CGIMAGE2(CGrafPtr port);
// The same, opaque whatever the pixels' first byte holds.
CGImageRef CGGLUE_GWORLD2CGIMAGENOALPHA(CGrafPtr port);
// The same, reading the pixels as not premultiplied.
CGImageRef CGGLUE_GWORLD2CGIMAGERGBANOPREMULTIPLY(CGrafPtr port);
// The image copies the pixels; the buffer is handed over and let go.
CGImageRef CGGLUE_BUFFER2CGIMAGE(std::shared_ptr<unsigned char[]> buffer, const Rect& bounds, SInt32 rowBytes);
// A world over the buffer, without copying, at the origin; nil on failure.
GWorldPtr CGGLUE_BUFFER2GWORLD(std::shared_ptr<unsigned char[]> buffer, const Rect& bounds, SInt32 rowBytes);
// The port's image masked by the mask port's pixels as grey (inverted when asked);
// the unmasked image when there is no mask or it cannot be applied; nil for no port.
CGImageRef CGGLUE_CGCOMBINEGWANDMASKTOIMAGE(CGrafPtr port, CGrafPtr maskPort, bool invert);

// A Quartz picture of the picture, which it shares; nil for no picture.
QDPictRef CGGLUE_PICTHANDLE2QDPICTREF(const PicHandle& picture);
