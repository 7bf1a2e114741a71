#pragma once
// A crop held independently of the picture's pixel size: a rectangle whose
// sides are fractions of a frame.
//
// With CGRect frames (y up) top and bottom are measured from the frame's bottom
// edge, so a rectangle of positive height has top > bottom. With Rect frames
// (y down) they are measured from the top edge, so top < bottom. Fractions are
// not limited to 0..1 except by CORELRECTS_CLAMPRELRECT.

#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGGeometry.h"

class KeyedCoder;

struct relRect {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    friend bool operator==(const relRect&, const relRect&) = default;
};

// Fractions of a Rect frame's width (from the left) and height (from the top).
struct relPoint {
    float h = 0;
    float v = 0;
    friend bool operator==(const relPoint&, const relPoint&) = default;
};

// The whole frame: left 0, right 1, top 0, bottom 1.
void CORELRECTS_INITRELRECT(relRect& r);
relRect CORELRECTS_SETRELRECT(double left, double top, double right, double bottom);

// The frame must have a non-zero width and height.
CGRect CORELRECTS_REL2CGRECT(const relRect& r, const CGRect& frame);
relRect CORELRECTS_CGRECT2REL(const CGRect& rect, const CGRect& frame);
// Products truncated toward zero.
Rect CORELRECTS_REL2RECT(const relRect& r, const Rect& frame);
relRect CORELRECTS_RECT2REL(const Rect& rect, const Rect& frame);
Point CORELRECTS_REL2POINT(const relPoint& p, const Rect& frame);
relPoint CORELRECTS_POINT2REL(const Point& p, const Rect& frame);

// Each field limited to 0..1, then right raised to left and top lowered to
// bottom where they cross (the Rect reading).
void CORELRECTS_CLAMPRELRECT(relRect& r);
bool CORELRECTS_ISRELRECTEMPTY(const relRect& r);
bool CORELRECTS_UNUSUALRANGEFORRELRECT(const relRect& r);
bool CORELRECTS_UNUSUALRANGEFORRELRECTNEW(const relRect& r, const Rect& frame);
// After a quarter turn of the frame, in the Rect reading.
relRect CORELRECTS_ROTATEREL(const relRect& r, bool clockwise);

// Four floats under prefix + ".left", ".top", ".right", ".bottom".
void CORELRECTS_ENCODERELRECT(const relRect& r, KeyedCoder& coder, const Str255& prefix);
// A missing key reads as 0.
relRect CORELRECTS_DECODERELRECT(const KeyedCoder& coder, const Str255& prefix);
