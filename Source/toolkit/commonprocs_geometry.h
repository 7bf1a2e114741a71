#pragma once
// Integer rectangle geometry of the older drawing interfaces (y down): sizes and
// centres, fitting with kept proportions, centring, clipping, mirroring and
// quarter turns inside a frame, and the size check for oversized pictures.
// Results that leave the 16-bit range are held at its limits, never wrapped.

#include "platform/core/MacTypes.h"

// ---- Basics ----

void COMMONPROCS_GETDIMS(const Rect& r, SInt32& width, SInt32& height);
// The centre: left + width div 2, top + height div 2.
void COMMONPROCS_GETORIGIN(const Rect& r, SInt32& x, SInt32& y);
// Orders left/right and top/bottom.
void COMMONPROCS_VERIFYRECT(Rect& r);
bool COMMONPROCS_ISVALIDRECT(const Rect& r);
bool COMMONPROCS_ISEMPTYRECT(const Rect& r);
void COMMONPROCS_ADDPOINTTORECT(Rect& r, Point p);

// ---- Keeping proportions ----

// The target's top, left and width kept; its height from the template's proportions.
Rect COMMONPROCS_KEEPPROPSWITHFIXEDHORIZONTAL(const Rect& templ, const Rect& target);
// The target's top, left and height kept; its width from the template's proportions.
Rect COMMONPROCS_KEEPPROPSWITHFIXEDVERTICAL(const Rect& templ, const Rect& target);
Rect COMMONPROCS_KEEPPROPSWITHFIXEDHORIZONTALKEEPCENTER(const Rect& templ, const Rect& target);
Rect COMMONPROCS_KEEPPROPSWITHFIXEDVERTICALKEEPCENTER(const Rect& templ, const Rect& target);
// Matches one side of the frame, at (0, 0); the other side may exceed the frame.
Rect COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONS(const Rect& r, const Rect& frame);
Rect COMMONPROCS_CALCPROPORTIONALRECTFORFRAME(const Rect& r, const Rect& frame);
// Always inside the frame, at (0, 0); a rect that fits keeps its size unless enlarge.
Rect COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONSNEW(const Rect& r, const Rect& frame, bool enlarge);
// Brings the longer side down to maximum, keeping the top-left corner; false when nothing changed.
bool COMMONPROCS_SCALERECTTOMAXDIMENSION(Rect& r, SInt32 maximum);
// The size check: brings the longer side down to maximum in proportion (sides at
// least 1), with the "Dangerous Image Size" alert when asked; false when both fit.
bool COMMONPROCS_VERIFYDIMSPROPORTIONALLY(SInt32& width, SInt32& height, SInt32 maximum, bool alert);

// ---- Placing inside a frame ----

void COMMONPROCS_CENTERRECTINRECT(Rect& r, const Rect& frame);
void COMMONPROCS_CROPRECTTORECT(Rect& r, const Rect& frame);
Rect COMMONPROCS_MIRRORRECTINFRAME(const Rect& r, const Rect& frame, bool horizontal, bool vertical);
// The rect carried along when the frame turns a quarter about its centre.
Rect COMMONPROCS_ROTATERECTINFRAME(const Rect& r, const Rect& frame, bool clockwise);
// Grown so that the image under it, turned by angle (radians), leaves no empty corners.
Rect COMMONPROCS_GROWRECTWHILETURNINGTOAVOIDWHITESPACE(const Rect& r, double angle);

// ---- Helpers for sizes beyond 16 bits ----

// The size COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONS gives a width × height
// source, for sources that may not fit a Rect (pictures wider than 32767).
void fitSizeIntoFrame(SInt32& width, SInt32& height, const Rect& frame);
// A value held at the limits of the 16-bit range.
SInt16 clampToSInt16(long long value);
