/*
 * Builds 256-entry tone tables from slider values, maps a bitmap's colour bytes through them and
 * draws a table as a curve. The builders turn percentages into whole table positions, then fill
 * the entries between those positions through a loop held inside the table. Values are cut to
 * whole numbers and stored as bytes, so the builders cap them at 255 first. The pixel functions
 * look each byte up in a finished table, and the image function sets up a bitmap that the curve
 * function then draws into.
 */
#include "effects/kernels/matrixCtx.h"

#include "toolkit/CGCocoaGlue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr float piF = std::numbers::pi_v<float>;

// Toward zero, kept to a range where curve points outside the table stay harmless.
std::int64_t truncated(double v)
{
    // Converting a NaN or an infinity to an integer is undefined. One can arise here: a knee at xm
    // = 0 makes entry 0 divide 0 by 0, which ends as 0.
    if (!std::isfinite(v))
        return 0;
    return std::int64_t(std::clamp(v, -1e9, 1e9));
}

// The low byte of trunc(v), as every curve entry is stored.
unsigned char lowByte(double v) { return static_cast<unsigned char>(truncated(v)); }

// Visits the table's entries first … last that lie inside it.
template <typename Entry>
void forEntries(std::int64_t first, std::int64_t last, Entry entry)
{
    // Both ends are held to 0 … 255 before use, so a span partly or wholly outside the table
    // writes just the entries it shares with it, or none.
    for (int i = int(std::max<std::int64_t>(first, 0)); i <= std::min<std::int64_t>(last, 255); ++i)
        entry(i);
}

TColorArray identity()
{
    TColorArray table{};
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)] = static_cast<unsigned char>(i);
    return table;
}

// The entries from lo to hi that a sine ramp replaces, with the angle it gives each of them.
struct SineSpan {
    std::int64_t lo, hi;
    float frequency, phase;
    // The angle depends on the place in the whole table, not in the span. With p1 = 50 and p2 = 0
    // it runs from 0 at entry 0 to π/2 at entry 255.
    float angle(int i) const { return frequency * (phase + float(i) / 255.0f); }
};

SineSpan sineSpan(float p1, float p2, float p3, float p4)
{
    const std::int64_t lo = truncated(double(p3) * 255 / 100);
    std::int64_t hi = truncated(double(p4) * 255 / 100);
    // An empty or reversed span becomes one step wide; the upper sine then still sets one entry
    // and the lower sine none.
    if (hi <= lo)
        hi = lo + 1;
    return {lo, hi, piF * p1 / 100.0f, p2 / 100.0f};
}

// The point where two curve pieces meet: xm is the table position, ym the level there.
struct Knee {
    std::int64_t xm, ym;
    std::int64_t span() const { return 255 - xm; }
};

Knee knee(float p1, float p2)
{
    // Percentages 0, 50 and 100 land on 63, 127 and 191, so both xm and span() are nonzero
    // divisors within the slider range.
    return {truncated(double(p1) * 128 / 100 + 63.75), truncated(double(p2) * 128 / 100 + 63.75)};
}

} // namespace

TColorArray MATRIXCTX_CREATECAPPEDMATRIX(float p1, float p2, float p3, float p4)
{
    const std::int64_t lo = std::clamp<std::int64_t>(truncated(double(p1) * p2 / 100), -1, 255);
    std::int64_t hi = truncated(p3 + (255 - double(p3)) * p4 / 100);
    // Keeping hi above lo makes the divisor below at least 1. The outer limits -1 and 256 let the
    // ramp cover the whole table.
    hi = std::clamp<std::int64_t>(hi, lo + 1, 256);
    const float step = 255.0f / float(hi - lo);
    TColorArray table{};
    float v = 0;
    // Entries up to lo stay 0 from the table's initial state. With lo = 0 and hi = 51 the step is
    // 5: entry 1 gets 5, entry 50 gets 250, and 255 follows from entry 51 on.
    forEntries(lo + 1, hi - 1, [&](int i) {
        v = std::min(255.0f, v + step);
        table[std::size_t(i)] = lowByte(v);
    });
    forEntries(hi, 255, [&](int i) { table[std::size_t(i)] = 255; });
    return table;
}

TColorArray MATRIXCTX_CREATEUPPERSINMATRIX(float p1, float p2, float p3, float p4)
{
    const SineSpan s = sineSpan(p1, p2, p3, p4);
    TColorArray table = identity();
    forEntries(s.lo + 1, s.hi, [&](int i) {
        // The absolute value folds negative half waves upward, as a negative level would wrap when
        // cut to a byte. With p1 = 50 and p2 = 0, entry 127 becomes 179.
        table[std::size_t(i)] = lowByte(std::min(255.0f, 255.0f * std::abs(std::sin(s.angle(i)))));
    });
    return table;
}

TColorArray MATRIXCTX_CREATELOWERSINMATRIX(float p1, float p2, float p3, float p4)
{
    const SineSpan s = sineSpan(p1, p2, p3, p4);
    TColorArray table = identity();
    // Unlike the upper sine, this stops before hi, so entry hi keeps its own level.
    forEntries(s.lo + 1, s.hi - 1, [&](int i) {
        // sin(x + 3π/2) + 1 equals 1 - cos(x), which starts flat at 0. It passes 1 once x exceeds
        // π/2, hence the cap below. With p1 = 50 and p2 = 0, entry 127 becomes 74.
        const float rise = std::sin(s.angle(i) + 3 * piF / 2) + 1;
        table[std::size_t(i)] = lowByte(std::min(255.0f, 255.0f * std::abs(rise)));
    });
    return table;
}

TColorArray MATRIXCTX_CREATEWIDESMATRIX(float p1, float p2)
{
    const Knee k = knee(p1, p2);
    TColorArray table{};
    // The quarter sine reaches exactly 1 at xm, so the first piece ends on ym.
    forEntries(0, k.xm,
               [&](int i) { table[std::size_t(i)] = lowByte(double(k.ym) * std::sin(i * (pi / 2) / double(k.xm))); });
    forEntries(k.xm + 1, 255, [&](int i) {
        const double j = double(i - k.xm - 1);
        const double rise = std::sin(j * pi / double(2 * k.span()) + 3 * pi / 2) + 1;
        // The second piece starts one level above the knee, so a full rise would come to 256,
        // whose low byte is 0; the cap holds it at 255.
        table[std::size_t(i)] = lowByte(std::min(255.0, double(k.ym + 1) + double(255 - k.ym) * rise));
    });
    return table;
}

// Uses the same knee as the wide S with the two quarter waves exchanged, so it is steepest at the
// knee and flattens toward both ends.
TColorArray MATRIXCTX_CREATETALLSMATRIX(float p1, float p2)
{
    const Knee k = knee(p1, p2);
    TColorArray table{};
    forEntries(0, k.xm, [&](int i) {
        const double rise = std::sin(i * (pi / 2) / double(k.xm) + 3 * pi / 2) + 1;
        table[std::size_t(i)] = lowByte(std::min(255.0, double(k.ym) * rise));
    });
    forEntries(k.xm + 1, 255, [&](int i) {
        const double j = double(i - k.xm - 1);
        const double fall = std::sin(j * pi / double(2 * k.span()));
        table[std::size_t(i)] = lowByte(std::min(255.0, double(k.ym + 1) + double(255 - k.ym) * fall));
    });
    return table;
}

TColorArray MATRIXCTX_CREATELINARMATRIX(float p1, float p2, float p3, float p4)
{
    // Within the slider range x0 is at most 127 and x1 at least 128, so the slope's divisor is at
    // least 1. Values 0, 0, 100, 100 give a slope of 1 and the identity.
    const float x0 = p1 / 100.0f * 127.0f, y0 = p2 / 100.0f * 128.0f;
    const float x1 = p3 / 100.0f * 127.0f + 128.0f, y1 = p4 / 100.0f * 127.0f + 128.0f;
    TColorArray table{};
    int i = 0;
    for (; i < 256 && i < truncated(x0); ++i)
        table[std::size_t(i)] = lowByte(y0);
    const float slope = (y1 - y0) / (x1 - x0);
    float v = y0;
    // One index runs through all three loops, so each entry is written once. The ramp takes over
    // at trunc(x0) with y0 itself and includes trunc(x1).
    for (; i < 256 && i <= truncated(x1); ++i) {
        table[std::size_t(i)] = lowByte(v);
        v = std::min(255.0f, v + slope);
    }
    for (; i < 256; ++i)
        table[std::size_t(i)] = lowByte(y1);
    return table;
}

void MATRIXCTX_MATRIXFX(CGContext* context, TColorArray red, TColorArray green, TColorArray blue)
{
    fxForEachPixel(context, [&](pixRec& p) {
        // A table may brighten a byte past its pixel's alpha: 200 under an alpha of 128 is cut to
        // 128.
        p.r = std::min(red[p.r], p.a);
        p.g = std::min(green[p.g], p.a);
        p.b = std::min(blue[p.b], p.a);
    });
}

void MATRIXCTX_MATRIXBRTFX(CGContext* context, TColorArray table)
{
    fxForEachPixel(context, [&](pixRec& p) {
        // The weights add up to 3, so the index stays within 255: r = 90 and g = 30 read entry 70.
        // Blue has no say.
        const unsigned char grey = std::min(table[std::size_t((2 * p.r + p.g) / 3)], p.a);
        p.r = p.g = p.b = grey;
    });
}

void MATRIXCTX_CREATEMATRIXCURVEINCONTEXT(CGContext* context, const TColorArray& table, float red, float green,
                                          float blue, float alpha)
{
    if (!context)
        return;
    const double width = double(CGBitmapContextGetWidth(context));
    const double height = double(CGBitmapContextGetHeight(context));
    // 256 steps share the width, so the last point, entry 255, lies one step short of the right
    // edge.
    const double dx = width / 256;
    auto level = [&](int i) { return table[std::size_t(i)] / 255.0 * height; };
    // The saved state gives the caller its colours back. The line width is not set here, so the
    // caller's applies.
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
    CGContextSetRGBStrokeColor(context, red, green, blue, alpha);
    CGContextMoveToPoint(context, 0, level(0));
    for (int i = 0; i < 256; ++i)
        CGContextAddLineToPoint(context, i * dx, level(i));
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

CGImageRef MATRIXCTX_CREATEMATRIXIMAGE(const TColorArray& table, SInt32 width, SInt32 height)
{
    if (width < 1 || height < 1)
        return nullptr;
    const CGRect field = CGRectMake(0, 0, width, height);
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(field, true);
    if (!context)
        return nullptr;
    // Cleared first, so that whatever the strokes leave uncovered is transparent.
    CGContextClearRect(context, field);
    CGContextSetLineWidth(context, 2.0);
    CGContextSetAllowsAntialiasing(context, true);
    CGContextSetShouldAntialias(context, true);
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
    CGContextMoveToPoint(context, 0, 0);
    CGContextAddLineToPoint(context, width, height);
    CGContextStrokePath(context);
    // Drawn after the diagonal and before the frame, so the curve covers the first and the frame
    // covers the curve's ends.
    MATRIXCTX_CREATEMATRIXCURVEINCONTEXT(context, table, 1, 0, 0, 1);
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
    CGContextStrokeRectWithWidth(context, field, 2.0);
    return CGBitmapContextCreateImageAndRelease(context);
}
