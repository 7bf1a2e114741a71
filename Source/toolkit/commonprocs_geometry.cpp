/*
 * Computes sizes and positions of 16-bit rectangles in 64-bit integers and doubles, then narrows
 * the result. widthOf and heightOf widen the input, and makeRect or clampToSInt16 brings computed
 * sides back into range. The fitting procedures work out a size first; the centring ones then
 * shift the result by the distance between two centres. Rectangles with no width or height are
 * caught before they become divisors.
 */
#include "toolkit/commonprocs_geometry.h"

#include "platform/core/LargestSide.h"
#include "toolkit/commonprocs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Halves go up for positive values: 2.5 gives 3 and 2.4 gives 2.
long long rounded(double value) { return static_cast<long long>(std::trunc(value + 0.5)); }

// The cast keeps the full span: from -32768 to 32767 is 65535, too much for an SInt16. A rect with
// swapped sides gives a negative width.
long long widthOf(const Rect& r) { return (long long)r.right - r.left; }
long long heightOf(const Rect& r) { return (long long)r.bottom - r.top; }

// Each side is clamped by itself, so a rect pushed over the limit shrinks: left 32000 and right
// 33000 become 32000 and 32767.
Rect makeRect(long long left, long long top, long long right, long long bottom)
{
    Rect r;
    r.left = clampToSInt16(left);
    r.top = clampToSInt16(top);
    r.right = clampToSInt16(right);
    r.bottom = clampToSInt16(bottom);
    return r;
}

void offset(Rect& r, long long dh, long long dv) { r = makeRect(r.left + dh, r.top + dv, r.right + dh, r.bottom + dv); }

// New height for a width, or new width for a height, in the template's proportions.
long long heightForWidth(long long width, long long templW, long long templH)
{
    return rounded(double(width) * double(templH) / double(templW));
}
long long widthForHeight(long long height, long long templW, long long templH)
{
    return rounded(double(height) * double(templW) / double(templH));
}

// The fitting of COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONS on wide sizes.
void fitSize(long long& w, long long& h, long long fw, long long fh)
{
    // The longer side of the source decides which frame side is matched. A square takes the
    // frame's shorter side: the height in a wide frame, otherwise the width. A 400 x 300 source in
    // a 200 x 100 frame keeps the width and becomes 200 x 150, taller than the frame.
    const bool keepWidth = fw > fh ? w > h : !(h > w);
    if (keepWidth) {
        // The new height needs the old w, so w is overwritten last. A source without width or
        // height has no proportions and takes the frame's size instead of dividing by zero.
        if (w != 0 && h != 0)
            h = heightForWidth(fw, w, h);
        else
            h = fh;
        w = fw;
    } else {
        if (h != 0)
            w = widthForHeight(fh, w, h);
        else
            w = fw;
        h = fh;
    }
}

} // namespace

SInt16 clampToSInt16(long long value)
{
    return static_cast<SInt16>(
        std::clamp<long long>(value, std::numeric_limits<SInt16>::min(), std::numeric_limits<SInt16>::max()));
}

void fitSizeIntoFrame(SInt32& width, SInt32& height, const Rect& frame)
{
    // Works on wide copies, so a 40000 x 30000 picture in a 200 x 200 frame comes out as 200 x 150
    // without passing through a Rect.
    long long w = width, h = height;
    fitSize(w, h, widthOf(frame), heightOf(frame));
    width = static_cast<SInt32>(std::clamp<long long>(w, INT32_MIN, INT32_MAX));
    height = static_cast<SInt32>(std::clamp<long long>(h, INT32_MIN, INT32_MAX));
}

void COMMONPROCS_GETDIMS(const Rect& r, SInt32& width, SInt32& height)
{
    width = SInt32(widthOf(r));
    height = SInt32(heightOf(r));
}

void COMMONPROCS_GETORIGIN(const Rect& r, SInt32& x, SInt32& y)
{
    // The division drops the half: left 10 and width 5 give 12.
    x = SInt32(r.left + widthOf(r) / 2);
    y = SInt32(r.top + heightOf(r) / 2);
}

void COMMONPROCS_VERIFYRECT(Rect& r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

// Negative coordinates make a rect invalid here, but one without area passes;
// COMMONPROCS_ISEMPTYRECT tests for that and also counts swapped sides as empty.
bool COMMONPROCS_ISVALIDRECT(const Rect& r)
{
    return r.left >= 0 && r.top >= 0 && r.right >= 0 && r.bottom >= 0 && r.left <= r.right && r.top <= r.bottom;
}

bool COMMONPROCS_ISEMPTYRECT(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

// The rect can grow but not shrink, so it should start at the first point. Starting from all
// zeros, adding (50, 60) gives a rect that still reaches back to (0, 0).
void COMMONPROCS_ADDPOINTTORECT(Rect& r, Point p)
{
    r.left = std::min(r.left, p.h);
    r.right = std::max(r.right, p.h);
    r.top = std::min(r.top, p.v);
    r.bottom = std::max(r.bottom, p.v);
}

Rect COMMONPROCS_KEEPPROPSWITHFIXEDHORIZONTAL(const Rect& templ, const Rect& target)
{
    // A zero width would be a divisor, and a zero height would flatten the result, so the target
    // comes back unchanged. Otherwise a 400 x 300 template and a target 200 wide with top 10 give
    // bottom 160.
    if (widthOf(templ) == 0 || heightOf(templ) == 0)
        return target;
    Rect result = target;
    result.bottom = clampToSInt16(target.top + heightForWidth(widthOf(target), widthOf(templ), heightOf(templ)));
    return result;
}

Rect COMMONPROCS_KEEPPROPSWITHFIXEDVERTICAL(const Rect& templ, const Rect& target)
{
    // Height is the divisor here; a template without width passes and gives a result without
    // width.
    if (heightOf(templ) == 0)
        return target;
    Rect result = target;
    result.right = clampToSInt16(target.left + widthForHeight(heightOf(target), widthOf(templ), heightOf(templ)));
    return result;
}

namespace {

// Moves by the difference of the two centres and keeps the size, unless a side hits the 16-bit
// limit.
Rect centredOn(Rect moved, const Rect& target)
{
    SInt32 tx, ty, mx, my;
    COMMONPROCS_GETORIGIN(target, tx, ty);
    COMMONPROCS_GETORIGIN(moved, mx, my);
    offset(moved, (long long)tx - mx, (long long)ty - my);
    return moved;
}

} // namespace

Rect COMMONPROCS_KEEPPROPSWITHFIXEDHORIZONTALKEEPCENTER(const Rect& templ, const Rect& target)
{
    // The fitted rect hangs from the target's top edge until it is centred. A 400 x 300 template
    // on a 200 x 100 target at (0, 0) gives 200 x 150, then moves up 25 to run from -25 to 125.
    return centredOn(COMMONPROCS_KEEPPROPSWITHFIXEDHORIZONTAL(templ, target), target);
}

Rect COMMONPROCS_KEEPPROPSWITHFIXEDVERTICALKEEPCENTER(const Rect& templ, const Rect& target)
{
    return centredOn(COMMONPROCS_KEEPPROPSWITHFIXEDVERTICAL(templ, target), target);
}

Rect COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONS(const Rect& r, const Rect& frame)
{
    long long w = widthOf(r), h = heightOf(r);
    fitSize(w, h, widthOf(frame), heightOf(frame));
    return makeRect(0, 0, w, h);
}

Rect COMMONPROCS_CALCPROPORTIONALRECTFORFRAME(const Rect& r, const Rect& frame)
{
    return COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONS(r, frame);
}

Rect COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONSNEW(const Rect& r, const Rect& frame, bool enlarge)
{
    const long long w = widthOf(r), h = heightOf(r);
    // An empty source comes back as it is, at its own position, and an empty frame is returned in
    // place of a fit.
    if (w < 1 || h < 1)
        return r;
    const long long fw = widthOf(frame), fh = heightOf(frame);
    if (fw < 1 || fh < 1)
        return frame;
    if (!enlarge && w <= fw && h <= fh)
        return makeRect(0, 0, w, h);
    const double ratio = double(w) / double(h);
    // Tries the full frame width first and falls back to the full height when that is too tall:
    // 400 x 300 in 200 x 100 would be 150 high, so it becomes 133 x 100. Truncating instead of
    // rounding keeps the result inside, but a very thin source can end with a side of 0.
    double newW = double(fw), newH = double(fw) / ratio;
    if (newH > double(fh)) {
        newH = double(fh);
        newW = double(fh) * ratio;
    }
    return makeRect(0, 0, (long long)std::trunc(newW), (long long)std::trunc(newH));
}

bool COMMONPROCS_SCALERECTTOMAXDIMENSION(Rect& r, SInt32 maximum)
{
    long long w = widthOf(r), h = heightOf(r);
    // Empty rects and those with both sides at or below maximum are left alone.
    if (w < 1 || h < 1 || (w <= maximum && h <= maximum))
        return false;
    scaleToLargestSide(w, h, maximum);
    r = makeRect(r.left, r.top, r.left + w, r.top + h);
    return true;
}

bool COMMONPROCS_VERIFYDIMSPROPORTIONALLY(SInt32& width, SInt32& height, SInt32 maximum, bool alert)
{
    // Sizes within the maximum pass untouched, even zero or negative ones; the lower limit of 1
    // applies once scaling is needed.
    if (width <= maximum && height <= maximum)
        return false;
    // Products in 64 bits, so that any 32-bit side scales without overflow.
    long long w = std::max<SInt32>(width, 1), h = std::max<SInt32>(height, 1);
    long long newW = w, newH = h;
    scaleToLargestSide(newW, newH, maximum);
    // Scaling can bring the short side of a very long, thin picture below 1, so the limit is
    // applied again.
    newW = std::max(newW, 1LL);
    newH = std::max(newH, 1LL);
    if (alert) {
        Str255 text = "The image attached to this object has dimensions that are dangerously big (";
        text += COMMONPROCS_NUM2TEXT(SInt32(w)) + "x" + COMMONPROCS_NUM2TEXT(SInt32(h));
        text += "). Size reduced to ";
        text += COMMONPROCS_NUM2TEXT(SInt32(newW)) + "x" + COMMONPROCS_NUM2TEXT(SInt32(newH)) + ".";
        COMMONPROCS_NOTIFYWITHHEADLINE("Dangerous Image Size", text);
    }
    width = SInt32(newW);
    height = SInt32(newH);
    return true;
}

void COMMONPROCS_CENTERRECTINRECT(Rect& r, const Rect& frame) { r = centredOn(r, frame); }

// Without overlap the sides end up crossed: 0 to 10 cropped to 20 to 30 gives left 20 and right
// 10. COMMONPROCS_ISEMPTYRECT reports that as empty; COMMONPROCS_VERIFYRECT would swap it into a
// rect with area.
void COMMONPROCS_CROPRECTTORECT(Rect& r, const Rect& frame)
{
    r.left = std::max(r.left, frame.left);
    r.right = std::min(r.right, frame.right);
    r.top = std::max(r.top, frame.top);
    r.bottom = std::min(r.bottom, frame.bottom);
}

Rect COMMONPROCS_MIRRORRECTINFRAME(const Rect& r, const Rect& frame, bool horizontal, bool vertical)
{
    // Sides are measured from the frame's corner. Mirroring swaps their order, so min and max sort
    // them again: in a frame 100 wide, 10 to 30 becomes 90 and 70, then 70 to 90.
    long long left = r.left - frame.left, right = r.right - frame.left;
    long long top = r.top - frame.top, bottom = r.bottom - frame.top;
    if (horizontal) {
        left = widthOf(frame) - left;
        right = widthOf(frame) - right;
    }
    if (vertical) {
        top = heightOf(frame) - top;
        bottom = heightOf(frame) - bottom;
    }
    return makeRect(std::min(left, right) + frame.left, std::min(top, bottom) + frame.top,
                    std::max(left, right) + frame.left, std::max(top, bottom) + frame.top);
}

Rect COMMONPROCS_ROTATERECTINFRAME(const Rect& r, const Rect& frame, bool clockwise)
{
    SInt32 cx, cy;
    COMMONPROCS_GETORIGIN(frame, cx, cy);
    const long long fw = widthOf(frame), fh = heightOf(frame);
    // The top-left corner of the turned frame, which has the same centre but width and height
    // exchanged. A 200 x 100 frame at (0, 0) has its centre at (100, 50), so the turned one starts
    // at (50, -50).
    const long long newLeft = cx - fh / 2, newTop = cy - fw / 2;
    long long left, top;
    // Clockwise, the distance from the bottom becomes the distance from the left, and the distance
    // from the left becomes that from the top. In the 200 x 100 frame, a rect with left 10, top
    // 20, right 40, bottom 30 moves to left 120, top -40 and becomes 10 wide and 30 high.
    if (clockwise) {
        left = (frame.bottom - r.bottom) + newLeft;
        top = (r.left - frame.left) + newTop;
    } else {
        left = (r.top - frame.top) + newLeft;
        top = (frame.right - r.right) + newTop;
    }
    return makeRect(left, top, left + heightOf(r), top + widthOf(r));
}

Rect COMMONPROCS_GROWRECTWHILETURNINGTOAVOIDWHITESPACE(const Rect& r, double angle)
{
    const double w = double(widthOf(r)), h = double(heightOf(r));
    if (w < 1 || h < 1)
        return r;
    // The shorter side is furthest from the diagonal, so it sets the growth, and the other side
    // follows in proportion. The sine's absolute value makes both directions of turning equal. For
    // 400 x 300 at a quarter turn the diagonal is 500, dy is 200 and dx about 267; both are added
    // on each side, giving 934 x 700.
    const double diagonal = std::sqrt(w * w + h * h);
    const double turn = std::fabs(std::sin(angle));
    double dx, dy;
    if (w >= h) {
        dy = turn * (diagonal - h);
        dx = dy / (h / w);
    } else {
        dx = turn * (diagonal - w);
        dy = dx / (w / h);
    }
    const long long gx = rounded(dx), gy = rounded(dy);
    return makeRect(r.left - gx, r.top - gy, r.right + gx, r.bottom + gy);
}
