/*
 * Blends one premultiplied image into another pixel by pixel, in bands of rows. Each pair of
 * pixels is unpremultiplied, mixed by moving luminosity or saturation from one colour to the
 * other, and composited back with the global alpha. Luminosity is set last in each mode, since
 * changing the saturation shifts it.
 */
#include "platform/quartz/CGBlendModes.h"

#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <cmath>

namespace {

struct RGB {
    float r, g, b;
};

float lum(RGB c) { return 0.30f * c.r + 0.59f * c.g + 0.11f * c.b; }
float minOf(RGB c) { return std::min({c.r, c.g, c.b}); }
float maxOf(RGB c) { return std::max({c.r, c.g, c.b}); }
float sat(RGB c) { return maxOf(c) - minOf(c); }

RGB clipColor(RGB c)
{
    // Pulls the channels towards the luminosity, which leaves the luminosity itself unchanged. Red
    // raised to luminosity 0.8 is (1.5, 0.5, 0.5); the factor 0.2 / 0.7 brings it to about (1,
    // 0.71, 0.71).
    const float l = lum(c), n = minOf(c), x = maxOf(c);
    auto towards = [&](float factor) { c = {l + (c.r - l) * factor, l + (c.g - l) * factor, l + (c.b - l) * factor}; };
    if (n < 0)
        towards(l / (l - n));
    if (x > 1)
        towards((1 - l) / (x - l));
    return c;
}

RGB setLum(RGB c, float l)
{
    // The weights in lum() add up to 1, so adding d to each channel moves the luminosity by d.
    const float d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}

RGB setSat(RGB c, float s)
{
    // Pointers into c, so that writes made in sorted order land in the right channels.
    float* parts[] = {&c.r, &c.g, &c.b};
    std::sort(std::begin(parts), std::end(parts), [](const float* a, const float* b) { return *a < *b; });
    float& cMin = *parts[0];
    float& cMid = *parts[1];
    float& cMax = *parts[2];
    if (cMax > cMin) {
        // cMid must be worked out before cMax and cMin are overwritten. With s at 0.4, (0.2, 0.6,
        // 1) becomes (0, 0.2, 0.4).
        cMid = (cMid - cMin) * s / (cMax - cMin);
        cMax = s;
    } else {
        cMid = cMax = 0;
    }
    cMin = 0;
    return c;
}

RGB blend(CGBlendMode mode, RGB cb, RGB cs)
{
    switch (mode) {
    case kCGBlendModeHue: return setLum(setSat(cs, sat(cb)), lum(cb));
    case kCGBlendModeSaturation: return setLum(setSat(cb, sat(cs)), lum(cb));
    case kCGBlendModeColor: return setLum(cs, lum(cb));
    default: return setLum(cb, lum(cs));
    }
}

RGB unpremultiplied(QRgb p)
{
    const int a = qAlpha(p);
    if (a == 0)
        return {0, 0, 0};
    return {float(qRed(p)) / a, float(qGreen(p)) / a, float(qBlue(p)) / a};
}

QRgb composite(QRgb backdrop, QRgb source, CGBlendMode mode, float alpha)
{
    const float as = qAlpha(source) / 255.0f * alpha;
    if (as <= 0)
        return backdrop;
    const float ab = qAlpha(backdrop) / 255.0f;
    const RGB cs = unpremultiplied(source), cb = unpremultiplied(backdrop);
    const RGB b = blend(mode, cb, cs);
    const float ar = as + ab - as * ab;
    auto part = [&](float s, float d, float bl) { return (1 - ab) * as * s + (1 - as) * ab * d + as * ab * bl; };
    const int a = int(std::lround(ar * 255));
    // A premultiplied channel may not exceed its alpha, so the upper limit is a and not 255.
    auto byte = [a](float v) { return std::clamp(int(std::lround(v * 255)), 0, a); };
    return qRgba(byte(part(cs.r, cb.r, b.r)), byte(part(cs.g, cb.g, b.g)), byte(part(cs.b, cb.b, b.b)), a);
}

} // namespace

bool CGBlendModeIsNonSeparable(CGBlendMode mode)
{
    return mode == kCGBlendModeHue || mode == kCGBlendModeSaturation || mode == kCGBlendModeColor
           || mode == kCGBlendModeLuminosity;
}

void CGBlendNonSeparable(QImage& backdrop, const QImage& source, CGBlendMode mode, CGFloat alpha)
{
    constexpr auto format = QImage::Format_ARGB32_Premultiplied;
    if (!CGBlendModeIsNonSeparable(mode) || backdrop.format() != format || source.format() != format
        || backdrop.size() != source.size() || alpha <= 0)
        return;
    const float g = float(std::min(alpha, 1.0));
    const int width = backdrop.width();
    // bits() can detach the image, so it is called once here and not inside the bands.
    uchar* const base = backdrop.bits();
    const qsizetype stride = backdrop.bytesPerLine();
    forEachRowBand(backdrop.height(), width, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* dst = reinterpret_cast<QRgb*>(base + y * stride);
            const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                if (qAlpha(src[x]) != 0)
                    dst[x] = composite(dst[x], src[x], mode, g);
            }
        }
    });
}
