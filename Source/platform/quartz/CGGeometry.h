/*
 * Plain value types for points, sizes and rectangles, with the arithmetic on them. A rectangle may
 * carry a negative width or height, and the functions that depend on its edges standardise it
 * first, so callers need not. The null rectangle, marked by an infinite origin, stands for no area
 * at all. It is distinct from an empty rectangle, which has a zero side but still has a place:
 * intersection can return either, and union ignores only the null one.
 */
#pragma once
// Quartz geometry: points, y axis up, double precision.

#include <cmath>
#include <limits>

using CGFloat = double;

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
    friend bool operator==(const CGSize&, const CGSize&) = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    // Compares field by field, so two spellings of the same area differ; CGRectEqualToRect treats
    // them as equal.
    friend bool operator==(const CGRect&, const CGRect&) = default;
};

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
// Empty but not null: it sits at the origin and so still counts in a union.
inline constexpr CGRect CGRectZero{};

inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return {w, h}; }
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }

// A negative width or height is made positive, the origin moved to the other edge.
inline CGRect CGRectStandardize(CGRect r)
{
    // An x of 10 with width -4 becomes x 6 with width 4, covering the same span.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

inline CGFloat CGRectGetMinX(CGRect r) { return CGRectStandardize(r).origin.x; }
inline CGFloat CGRectGetMinY(CGRect r) { return CGRectStandardize(r).origin.y; }
inline CGFloat CGRectGetMaxX(CGRect r)
{
    r = CGRectStandardize(r);
    return r.origin.x + r.size.width;
}
inline CGFloat CGRectGetMaxY(CGRect r)
{
    r = CGRectStandardize(r);
    return r.origin.y + r.size.height;
}
inline CGFloat CGRectGetMidX(CGRect r)
{
    r = CGRectStandardize(r);
    return r.origin.x + r.size.width / 2;
}
inline CGFloat CGRectGetMidY(CGRect r)
{
    r = CGRectStandardize(r);
    return r.origin.y + r.size.height / 2;
}
// The absolute value matches the standardised width without having to move the origin.
inline CGFloat CGRectGetWidth(CGRect r) { return std::fabs(r.size.width); }
inline CGFloat CGRectGetHeight(CGRect r) { return std::fabs(r.size.height); }

// Offsetting standardises the rectangle, as the platform's offset does.
inline CGRect CGRectOffset(CGRect r, CGFloat dx, CGFloat dy)
{
    r = CGRectStandardize(r);
    // An infinite origin stays infinite under a finite offset, so a null rectangle stays null.
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

// The result of intersecting rectangles that do not meet.
inline constexpr CGRect CGRectNull{{std::numeric_limits<CGFloat>::infinity(), std::numeric_limits<CGFloat>::infinity()},
                                   {0, 0}};

// Only the origin is tested, so the size of a null rectangle carries no meaning.
inline bool CGRectIsNull(CGRect r) { return std::isinf(r.origin.x) || std::isinf(r.origin.y); }
// Only a side of exactly zero counts as empty; a negative side is still a real extent.
inline bool CGRectIsEmpty(CGRect r) { return CGRectIsNull(r) || r.size.width == 0 || r.size.height == 0; }
inline bool CGRectEqualToRect(CGRect a, CGRect b) { return CGRectStandardize(a) == CGRectStandardize(b); }
inline bool CGPointEqualToPoint(CGPoint a, CGPoint b) { return a == b; }
inline bool CGSizeEqualToSize(CGSize a, CGSize b) { return a == b; }

// Grows (negative d) or shrinks the standardised rectangle on each side; null when nothing is left.
inline CGRect CGRectInset(CGRect r, CGFloat dx, CGFloat dy)
{
    r = CGRectStandardize(r);
    r = CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
    // Insetting a 10 by 10 rectangle by 5 leaves an empty one at its centre, while 6 would make
    // the sides -2 and gives null.
    return r.size.width < 0 || r.size.height < 0 ? CGRectNull : r;
}

// The smallest rectangle with whole-number edges that holds r.
inline CGRect CGRectIntegral(CGRect r)
{
    // Going on with an infinite origin would subtract infinity from infinity and give NaN sides.
    if (CGRectIsNull(r))
        return r;
    r = CGRectStandardize(r);
    // The edges are rounded outwards, not the size: x 0.5 with width 1.2 spans 0.5 to 1.7 and
    // becomes 0 to 2.
    const CGFloat x0 = std::floor(r.origin.x), y0 = std::floor(r.origin.y);
    const CGFloat x1 = std::ceil(r.origin.x + r.size.width), y1 = std::ceil(r.origin.y + r.size.height);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

inline CGRect CGRectIntersection(CGRect a, CGRect b)
{
    if (CGRectIsNull(a) || CGRectIsNull(b))
        return CGRectNull;
    a = CGRectStandardize(a);
    b = CGRectStandardize(b);
    const CGFloat x0 = std::fmax(a.origin.x, b.origin.x), y0 = std::fmax(a.origin.y, b.origin.y);
    const CGFloat x1 = std::fmin(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const CGFloat y1 = std::fmin(a.origin.y + a.size.height, b.origin.y + b.size.height);
    // The strict comparison lets rectangles that merely touch give an empty result: spans 0 to 10
    // and 10 to 20 meet at x 10 with width 0.
    if (x1 < x0 || y1 < y0)
        return CGRectNull;
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

inline CGRect CGRectUnion(CGRect a, CGRect b)
{
    // Null is the neutral value, so a running union can start from CGRectNull. Starting from
    // CGRectZero would pull the origin in: joined with (10,10,5,5) it gives (0,0,15,15).
    if (CGRectIsNull(a))
        return CGRectStandardize(b);
    if (CGRectIsNull(b))
        return CGRectStandardize(a);
    a = CGRectStandardize(a);
    b = CGRectStandardize(b);
    const CGFloat x0 = std::fmin(a.origin.x, b.origin.x), y0 = std::fmin(a.origin.y, b.origin.y);
    const CGFloat x1 = std::fmax(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const CGFloat y1 = std::fmax(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// Testing for empty rather than null means that sharing just an edge or corner does not count.
inline bool CGRectIntersectsRect(CGRect a, CGRect b) { return !CGRectIsEmpty(CGRectIntersection(a, b)); }
inline bool CGRectContainsRect(CGRect outer, CGRect inner)
{
    // The inner rectangle is contained if adding it does not enlarge the outer one. A null inner
    // rectangle therefore counts as contained, while a null outer one holds nothing.
    return !CGRectIsNull(outer) && CGRectEqualToRect(CGRectUnion(outer, inner), outer);
}
inline bool CGRectContainsPoint(CGRect r, CGPoint p)
{
    r = CGRectStandardize(r);
    // The minimum edges are inside and the maximum edges outside, so a point on the border of two
    // adjoining rectangles belongs to one of them, and an empty rectangle contains no point.
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y
           && p.y < r.origin.y + r.size.height;
}
