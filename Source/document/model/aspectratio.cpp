/*
 * Looks up preset side pairs, names ratios and fits rectangles to a ratio, keeping nothing between
 * calls. For naming, both sides pass through longerFirst, so portrait and landscape get the same
 * text, and ratioName tries two close matches before its table. The rectangle functions instead
 * take the ratio as width over height, so swapping the sides changes their result. They hand the
 * rectangle back unchanged when the ratio or a side is out of range.
 */
#include "document/model/aspectratio.h"

#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

struct AspectPair {
    float h;
    float v;
};

// Preset types 1 to 25; the aspect menu's item i uses type i + 1.
constexpr std::array<AspectPair, 25> kPresets{{
    {0.0f, 0.0f},      {100.0f, 100.0f}, {7.0f, 10.2f},    {8.9f, 13.3f},  {100.0f, 141.4f},
    {42.0f, 59.4f},    {29.7f, 42.0f},   {21.0f, 29.7f},   {14.8f, 21.0f}, {50.0f, 70.7f},
    {8.5f, 11.0f},     {8.5f, 14.0f},    {8.5f, 5.5f},     {10.2f, 13.6f}, {10.2f, 15.2f},
    {12.75f, 17.8f},   {12.7f, 19.0f},   {18.0f, 24.0f},   {20.3f, 30.5f}, {30.5f, 45.7f},
    {768.0f, 1024.0f}, {640.0f, 960.0f}, {320.0f, 480.0f}, {16.0f, 9.0f},  {4.0f, 3.0f},
}};

// Names by n = trunc(10 x longer / shorter), for n from 10 to 30.
constexpr std::array<const char*, 21> kNames{
    "Square",
    "Square", // 10, 11
    "4:3 - TV, XGA",
    "4:3 - TV, XGA",        // 12, 13
    "ISO 216, DIN Ax",      // 14
    "3:2, 14:9 - 35mm",     // 15
    "16:10 - Golden Ratio", // 16
    "16:9 - HDTV",
    "16:9 - HDTV", // 17, 18
    "SuperScope",
    "SuperScope",
    "SuperScope", // 19 to 21
    "70mm",       // 22
    "21:9",       // 23
    "(non-standard)",
    "(non-standard)",
    "(non-standard)", // 24 to 30
    "(non-standard)",
    "(non-standard)",
    "(non-standard)",
    "(non-standard)",
};

constexpr const char* kNonStandard = "(non-standard)";

// Sides below 1 count as 1; the longer side comes first.
std::pair<float, float> longerFirst(float a, float b)
{
    // Raising both sides to 1 rules out a division by zero in the callers and keeps their quotient
    // from falling below 1.
    a = std::max(a, 1.0f);
    b = std::max(b, 1.0f);
    return a >= b ? std::pair{a, b} : std::pair{b, a};
}

const char* ratioName(float ratio)
{
    const float tenfold = ratio * 10.0f;
    // The negated comparison is also true for a ratio that is not a number, which must not reach
    // the integer conversion.
    if (!(tenfold < 31.0f)) // n above 30, also for ratios too large for an integer
        return kNonStandard;
    const int n = static_cast<int>(tenfold);
    // Both close matches come before the table, which would otherwise name 1.3333 as 4:3 and 1.5
    // as 3:2.
    if (ASPECTRATIO_ASPECTISCLOSEENOUGHTO(ratio, 768, 1024))
        return "iPad";
    if (ASPECTRATIO_ASPECTISCLOSEENOUGHTO(ratio, 320, 480))
        return "iPhone";
    // The clamp keeps the index within 0 to 20. For 16 by 9 the ratio 1.777 gives n = 17, so index
    // 7.
    return kNames[static_cast<std::size_t>(std::clamp(n, 10, 30) - 10)];
}

} // namespace

void ASPECTRATIO_CROPTYPE2ASPECT(SInt16 type, float& h, float& v)
{
    // Type 1 holds (0, 0) as well, so a caller cannot tell it from an unknown type by the result.
    const bool known = type >= 1 && type <= static_cast<SInt16>(kPresets.size());
    const AspectPair pair = known ? kPresets[static_cast<std::size_t>(type - 1)] : AspectPair{0, 0};
    h = pair.h;
    v = pair.v;
}

Str255 ASPECTRATIO_ASPECT2TEXT(float a, float b)
{
    const auto [longer, shorter] = longerFirst(a, b);
    const float ratio = longer / shorter;
    return COMMONPROCS_REAL2STRINGWITHPRECISION(ratio, 2, false) + " " + ratioName(ratio);
}

bool ASPECTRATIO_ASPECTISCLOSEENOUGHTO(float ratio, float x, float y)
{
    const auto [longer, shorter] = longerFirst(x, y);
    // Divided in double, while ratio was rounded to float; the tolerance absorbs that, about 4e-8
    // for 4:3.
    return std::fabs(ratio - static_cast<double>(longer) / shorter) < 1e-7;
}

CGRect ASPECTRATIO_KEEPASPECTFORCGRECT(float ratio, CGRect rect, SInt16 anchor, SInt16 mode)
{
    if (ratio <= 0)
        return rect;
    const CGFloat x = rect.origin.x, y = rect.origin.y;
    const CGFloat w = rect.size.width, h = rect.size.height;
    // Auto keeps the longer side, and the height of a square. The result can outgrow the rect: 200
    // x 100 at ratio 1 becomes 200 x 200.
    if (mode == kKeepAuto)
        mode = w > h ? kKeepWidth : kKeepHeight;
    const CGSize size = mode == kKeepHeight ? CGSizeMake(ratio * h, h) : CGSizeMake(w, w / ratio);
    switch (anchor) {
    case kKeepCenter: return {{x + w / 2 - size.width / 2, y + h / 2 - size.height / 2}, size};
    // With y running up the top edge is y + h, so the top anchors move the origin by the change in
    // height, while the bottom anchors keep y.
    case kKeepTopLeft: return {{x, y + h - size.height}, size};
    case kKeepTopRight: return {{x + w - size.width, y + h - size.height}, size};
    case kKeepBottomRight: return {{x + w - size.width, y}, size};
    case kKeepBottomLeft: return {{x, y}, size};
    default:
        COMMONPROCS_NOTIFY(Str255("Unsusual keeping val (") + COMMONPROCS_NUM2TEXT(anchor) + " in KeepAspectForCGRect");
        return rect;
    }
}

CGRect ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(CGRect rect, float h, float v)
{
    if (h <= 0 || v <= 0)
        return rect;
    const CGFloat aspect = static_cast<CGFloat>(h) / v;
    // Tries the full width first and falls back to the full height when that is too tall. In 400 x
    // 300, 16:9 gives 400 x 225, while 1:1 would need 400 x 400 and becomes 300 x 300, moved in by
    // 50.
    CGSize size{rect.size.width, rect.size.width / aspect};
    if (size.height > rect.size.height)
        size = {aspect * rect.size.height, rect.size.height};
    return {{rect.origin.x + (rect.size.width - size.width) / 2, rect.origin.y + (rect.size.height - size.height) / 2},
            size};
}

Rect ASPECTRATIO_ENFORCEASPECTFORRECT(Rect r, double h, double v, SInt16 anchor)
{
    if (h < 1 || v < 1 || anchor < 1 || anchor > 4)
        return r;
    SInt32 w = 0, height = 0;
    COMMONPROCS_GETDIMS(r, w, height);
    // A 16-bit rect holds no side beyond 32767; clamping keeps the conversion defined.
    const auto newHeight = static_cast<SInt32>(std::clamp(std::trunc(w / (h / v)), -32768.0, 32767.0));
    // The two flags split the corner into one fixed horizontal and one fixed vertical edge; the
    // opposite edges are then computed from them. A width of 100 at 16:9 gives 56.25, truncated to
    // 56.
    const bool keepTop = anchor == 1 || anchor == 2;
    const bool keepLeft = anchor == 1 || anchor == 4;
    if (keepLeft)
        r.right = static_cast<SInt16>(r.left + w);
    else
        r.left = static_cast<SInt16>(r.right - w);
    if (keepTop)
        r.bottom = static_cast<SInt16>(r.top + newHeight);
    else
        r.top = static_cast<SInt16>(r.bottom - newHeight);
    return r;
}
