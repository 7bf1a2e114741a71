/*
 * The HSL conversions work in doubles from 0 to 1 and round to 16 bits at the end, so a round trip
 * may be off by a little; the CMY ones are exact integer complements.
 */
#include "platform/carbon/ColorPicker.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFull = 65535.0;

// Clamped first, since a rounding error just outside 0 to 1 would wrap in the cast to 16 bits.
SmallFract toFract(double unit) { return SmallFract(std::lround(std::clamp(unit, 0.0, 1.0) * kFull)); }

// One component of the two-cone model, t in turns.
double hueComponent(double p, double q, double t)
{
    // HSL2RGB passes the hue plus and minus a third; -1/3 becomes 2/3 here.
    t -= std::floor(t);
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

} // namespace

void RGB2CMY(const RGBColor& rColor, CMYColor& cColor)
{
    cColor = {UInt16(0xFFFF - rColor.red), UInt16(0xFFFF - rColor.green), UInt16(0xFFFF - rColor.blue)};
}

void CMY2RGB(const CMYColor& cColor, RGBColor& rColor)
{
    rColor = {UInt16(0xFFFF - cColor.cyan), UInt16(0xFFFF - cColor.magenta), UInt16(0xFFFF - cColor.yellow)};
}

void RGB2HSL(const RGBColor& rColor, HSLColor& hColor)
{
    const double r = rColor.red / kFull, g = rColor.green / kFull, b = rColor.blue / kFull;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const double l = (hi + lo) / 2, d = hi - lo;
    double h = 0, s = 0;
    if (d > 0) {
        // d > 0 keeps both divisors above 0.
        s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
        // Sixths of a turn from red. Magenta has g < b, so -1 + 6 gives 5 sixths, stored as 54613,
        // instead of a negative hue.
        if (hi == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (hi == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h /= 6;
    }
    // A hue a hair below a full turn is red again.
    hColor = {SmallFract(std::lround(h * 65536) % 65536), toFract(s), toFract(l)};
}

void HSL2RGB(const HSLColor& hColor, RGBColor& rColor)
{
    const double h = hColor.hue / 65536.0, s = hColor.saturation / kFull, l = hColor.lightness / kFull;
    if (s == 0) {
        rColor = {toFract(l), toFract(l), toFract(l)};
        return;
    }
    // q is the highest channel and p the lowest, with l halfway between: s = 1 and l = 0.5 give 1
    // and 0.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    rColor = {toFract(hueComponent(p, q, h + 1.0 / 3)), toFract(hueComponent(p, q, h)),
              toFract(hueComponent(p, q, h - 1.0 / 3))};
}
