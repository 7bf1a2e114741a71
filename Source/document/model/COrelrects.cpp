/*
 * Converts crops and points between fractions of a frame and pixel positions, in both directions,
 * and repairs, tests, turns and stores the fractional form. The CGRect pair reads top and bottom
 * upwards from the frame's lower edge, while the Rect functions, the clamp and the quarter turn
 * read them downwards, so one relRect must not be passed between the two readings without
 * exchanging the two. Conversions to fractions divide by the frame's sides and limit nothing.
 * Conversions to Rect and Point go through one truncating helper.
 */
#include "document/model/COrelrects.h"

#include "platform/foundation/KeyedCoder.h"

#include <algorithm>
#include <cmath>

namespace {

// The product is formed in double and truncated before the origin is added: origin 10, extent 101
// and fraction 0.5 give 10 + 50 = 60.
SInt16 place(SInt16 origin, int extent, float fraction)
{
    return static_cast<SInt16>(origin + static_cast<int>(std::trunc(extent * static_cast<double>(fraction))));
}

int width(const Rect& r) { return r.right - r.left; }
int height(const Rect& r) { return r.bottom - r.top; }

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

QString key(const Str255& prefix, const char* suffix) { return (prefix + suffix).toQString(); }

} // namespace

void CORELRECTS_INITRELRECT(relRect& r) { r = {0, 1, 0, 1}; }

relRect CORELRECTS_SETRELRECT(double left, double top, double right, double bottom)
{
    // The fields are declared left, right, top, bottom, so the arguments change order here.
    return {static_cast<float>(left), static_cast<float>(right), static_cast<float>(top), static_cast<float>(bottom)};
}

// The rect starts at bottom and its height is top less bottom: in a 200 × 100 frame at 0, 0, left
// 0.1, right 0.9, bottom 0.2 and top 0.7 give 20, 20, 160 × 50. With top below bottom the raw
// height is negative.
CGRect CORELRECTS_REL2CGRECT(const relRect& r, const CGRect& frame)
{
    const CGFloat w = frame.size.width;
    const CGFloat h = frame.size.height;
    const CGRect raw = CGRectMake(frame.origin.x + w * r.left, frame.origin.y + h * r.bottom, w * (r.right - r.left),
                                  h * (r.top - r.bottom));
    return CGRectOffset(raw, 0, 0);
}

relRect CORELRECTS_CGRECT2REL(const CGRect& rect, const CGRect& frame)
{
    // Standardizing first makes a rect of negative width or height give the same fractions as its
    // positive form.
    const CGRect s = CGRectStandardize(rect);
    const CGFloat x = s.origin.x - frame.origin.x;
    const CGFloat y = s.origin.y - frame.origin.y;
    const CGFloat w = frame.size.width;
    const CGFloat h = frame.size.height;
    return CORELRECTS_SETRELRECT(x / w, (y + s.size.height) / h, (x + s.size.width) / w, y / h);
}

// Each edge is truncated by itself, so the width is not the truncated product of the fractions'
// difference: 0.19 to 0.51 of 10 pixels becomes 1 to 5, which is 4 wide, not 3.
Rect CORELRECTS_REL2RECT(const relRect& r, const Rect& frame)
{
    Rect result;
    result.left = place(frame.left, width(frame), r.left);
    result.right = place(frame.left, width(frame), r.right);
    result.top = place(frame.top, height(frame), r.top);
    result.bottom = place(frame.top, height(frame), r.bottom);
    return result;
}

relRect CORELRECTS_RECT2REL(const Rect& rect, const Rect& frame)
{
    Rect local = rect;
    OffsetRect(local, -frame.left, -frame.top);
    // Held as double so that the divisions below keep their fractions instead of dividing whole
    // numbers.
    const double w = width(frame);
    const double h = height(frame);
    return CORELRECTS_SETRELRECT(local.left / w, local.top / h, local.right / w, local.bottom / h);
}

Point CORELRECTS_REL2POINT(const relPoint& p, const Rect& frame)
{
    // A Point is filled vertical first, a relPoint horizontal first.
    return {place(frame.top, height(frame), p.v), place(frame.left, width(frame), p.h)};
}

relPoint CORELRECTS_POINT2REL(const Point& p, const Rect& frame)
{
    return {static_cast<float>((p.h - frame.left) / double(width(frame))),
            static_cast<float>((p.v - frame.top) / double(height(frame)))};
}

void CORELRECTS_CLAMPRELRECT(relRect& r)
{
    r = {clamp01(r.left), clamp01(r.right), clamp01(r.top), clamp01(r.bottom)};
    // Crossed sides collapse to an empty rect instead of being exchanged: left 0.8 and right 0.3
    // become 0.8 and 0.8. A crop in the CGRect reading, with top above bottom, would lose its
    // whole height here.
    if (r.right < r.left)
        r.right = r.left;
    if (r.top > r.bottom)
        r.top = r.bottom;
}

// Written as a negation so that a side that is not a number also counts as empty.
bool CORELRECTS_ISRELRECTEMPTY(const relRect& r) { return !(r.right > r.left && r.bottom > r.top); }

bool CORELRECTS_UNUSUALRANGEFORRELRECT(const relRect& r)
{
    return r.left < 0 || r.top < 0 || r.right > 1 || r.bottom > 1;
}

// Compares truncated products, so an overshoot of less than a pixel passes: with frame.right 1000,
// a right of 1.0005 gives 1000 and is accepted, while 1.01 gives 1010 and is not.
bool CORELRECTS_UNUSUALRANGEFORRELRECTNEW(const relRect& r, const Rect& frame)
{
    const auto product = [](SInt16 side, float fraction) {
        return static_cast<int>(std::trunc(side * static_cast<double>(fraction)));
    };
    return product(frame.left, r.left) < 0 || product(frame.top, r.top) < 0
           || product(frame.right, r.right) > frame.right || product(frame.bottom, r.bottom) > frame.bottom;
}

// The two directions undo each other: left 0.1, right 0.4, top 0.2, bottom 0.9 turn clockwise to
// left 0.1, right 0.8, top 0.1, bottom 0.4, and counterclockwise back again.
relRect CORELRECTS_ROTATEREL(const relRect& r, bool clockwise)
{
    if (clockwise)
        return {1 - r.bottom, 1 - r.top, r.left, r.right};
    return {r.top, r.bottom, 1 - r.right, 1 - r.left};
}

void CORELRECTS_ENCODERELRECT(const relRect& r, KeyedCoder& coder, const Str255& prefix)
{
    coder.encodeFloat(key(prefix, ".left"), r.left);
    coder.encodeFloat(key(prefix, ".top"), r.top);
    coder.encodeFloat(key(prefix, ".right"), r.right);
    coder.encodeFloat(key(prefix, ".bottom"), r.bottom);
}

relRect CORELRECTS_DECODERELRECT(const KeyedCoder& coder, const Str255& prefix)
{
    relRect r;
    // All four sides are overwritten below, so an archive without these keys gives an empty rect,
    // not the whole frame.
    CORELRECTS_INITRELRECT(r);
    r.left = coder.decodeFloat(key(prefix, ".left"));
    r.top = coder.decodeFloat(key(prefix, ".top"));
    r.right = coder.decodeFloat(key(prefix, ".right"));
    r.bottom = coder.decodeFloat(key(prefix, ".bottom"));
    return r;
}
