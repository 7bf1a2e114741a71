#pragma once
// Working bitmaps and rectangle arithmetic in Quartz coordinates (y up): making,
// copying and erasing contexts, fitting and centring rectangles, the crop
// handles, turned and cut images, and text fitted to a width.
// Images and contexts handed back are the caller's; nil in gives nil out.

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"

#include <QString>

#include <memory>

// ---- Contexts and colours ----------------------------------------------------

// The working bitmap: premultiplied ARGB, rows of exactly 4 × width bytes, sized
// by the rect (each side raised to 1, then truncated); the origin is ignored and
// the memory is always the context's own. Nil when it cannot be made.
CGContextRef CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRect rect, bool platformMemory);

// An 8-bit grey bitmap of the rect's truncated size (nil below 1 pixel). With
// platformMemory its rows may be padded; without, the context draws into a
// zero-filled buffer of exactly width bytes per row that it owns and frees.
CGContextRef CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRect rect, bool platformMemory);

// A working bitmap of the source's pixel size holding a snapshot of it.
CGContextRef CGCOCOAGLUE_CGCONTEXTCREATECOPY(CGContext* context, bool platformMemory);
// Fills the whole context with the colour (an ordinary fill: alpha below 1 blends).
void CGCOCOAGLUE_COERASECONTEXT(CGContext* context, CGFloat r, CGFloat g, CGFloat b, CGFloat a);
// Adds a line to the current path; strokes nothing.
void CGCOCOAGLUE_CGADDLINETOCONTEXT(CGContext* context, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2);
void CGCOCOAGLUE_CGSETRGBCOLOR(UInt16 r, UInt16 g, UInt16 b, RGBColor& color);
// Each component becomes trunc(255 × x) × 257.
void CGCOCOAGLUE_CGSETRGBCOLORF(CGFloat r, CGFloat g, CGFloat b, RGBColor& color);
void CGCOCOAGLUE_SWAPCGFLOAT(float& a, float& b);
void CGCOCOAGLUE_SWAPINT(SInt16& a, SInt16& b);
void CGCOCOAGLUE_SWAPLONGINT(SInt32& a, SInt32& b);
void CGCOCOAGLUE_SWAPUINT32(UInt32& a, UInt32& b);
void CGCOCOAGLUE_CGGETDIMS(CGRect rect, CGFloat& width, CGFloat& height);

// ---- Rectangles and handles --------------------------------------------------

// The rect's size fitted into the frame's with its proportions, at (0, 0); a rect
// that fits keeps its size unless enlarge. A rect below 1 comes back unchanged, a
// frame below 1 comes back itself.
CGRect CGCOCOAGLUE_CGFITRECTINTOFRAMEPRESERVINGPROPORTIONS(CGRect rect, CGRect frame, bool enlarge);
CGRect CGCOCOAGLUE_CGCENTERRECTINRECT(CGRect rect, CGRect frame);
// The rect shrunk in proportion about its centre if it is larger, then moved inside the frame.
CGRect CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(CGRect rect, CGRect frame);

// Handles count clockwise from the top-left corner (y up): 1 top-left, 2 top,
// 3 top-right, 4 right, 5 bottom-right, 6 bottom, 7 bottom-left, 8 left.
// The square of side 2 × size centred on the handle's point (the frame's origin
// for a number outside 1 to 8).
CGRect CGCOCOAGLUE_CGGETHANDLEFORFRAME(CGRect frame, int handle, double size);
CGFloat CGCOCOAGLUE_CGGETXFROMHANDLE(CGRect frame, int handle);
CGFloat CGCOCOAGLUE_CGGETYFROMHANDLE(CGRect frame, int handle);
// Moves the edges the handle holds by (dx, dy).
CGRect CGCOCOAGLUE_CGGROWFRAMEBYHANDLE(CGRect frame, CGFloat dx, CGFloat dy, int handle);

// ---- Images, drawing and text ------------------------------------------------

// Draws the image scaled into rect, turned by angle (radians, counter-clockwise)
// about the rect's centre, with the global alpha; clears the turned rect first when asked.
void CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(CGContext* context, const CGImageRef& image, CGRect rect,
                                                     CGFloat angle, CGFloat alpha, bool clearFirst);
// Strokes the rect's outline turned by angle about its centre.
void CGCOCOAGLUE_CODRAWROTATEDCGRECT(CGContext* context, CGRect rect, CGFloat angle);
// Turned for an orientation code: 3 half way, 6 a quarter clockwise, 8 a quarter
// counter-clockwise; every other code gives a plain copy. Grey stays grey.
CGImageRef CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(const CGImageRef& image, int orientation);
CGImageRef CGCOCOAGLUE_COCREATELEFTROTATEDIMAGE(const CGImageRef& image);
CGImageRef CGCOCOAGLUE_COCREATERIGHTROTATEDIMAGE(const CGImageRef& image);
// The part under a relative rect (fractions of the image, y from the bottom edge),
// redrawn into a working bitmap when toWorkingFormat.
CGImageRef CGCOCOAGLUE_COSUBIMAGEWITHCGRELRECT(const CGImageRef& image, CGRect relRect, bool toWorkingFormat);

// The text in Mac OS Roman, NUL-terminated in a zero-filled buffer of length + 2
// bytes; nil for a null or empty text or one that has no Mac OS Roman form.
std::unique_ptr<char[]> CGCOCOAGLUE_CF2CSTRING(const QString& text);
// Fill and stroke in the colour, at (x, y) on the base line, in the named font.
void CGCOCOAGLUE_DRAWCFSTRINGATPOSITIONINCONTEXTWITHCOLORANDALPHA(CGContext* context, const QString& text,
                                                                  const QString& fontName, CGFloat x, CGFloat y,
                                                                  double size, CGFloat r, CGFloat g, CGFloat b,
                                                                  CGFloat a);
// The largest size in steps of 0.5 at which the text fits the width; 23.5 when
// even the size passes the width first; 1.0 for a nil text, font or context.
// Leaves the context's text matrix identity, character spacing 1 and mode invisible.
double CGCOCOAGLUE_CALCFITTINGCFSTRINGSIZEFORWIDINCONTEXT(CGContext* context, const QString& text,
                                                          const QString& fontName, CGFloat width);
double CGCOCOAGLUE_DRAWCFSTRINGFITTINGWIDTHINCONTEXT(CGContext* context, const QString& text, const QString& fontName,
                                                     CGFloat width, CGFloat x, CGFloat y, CGFloat r, CGFloat g,
                                                     CGFloat b, CGFloat a);
