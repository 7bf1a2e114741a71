#include "platform/coreimage/CIColorSpace.h"

#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const std::array<float, 256>& decodedLevels()
{
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> table{};
        for (int i = 0; i < 256; ++i)
            table[std::size_t(i)] = CIDecodeComponent(float(i) / 255.0f);
        return table;
    }();
    return levels;
}

// The working values at which an opaque component's 8-bit level steps up: level k
// begins where encoding gives (k − ½) / 255.
const std::array<float, 255>& levelThresholds()
{
    static const std::array<float, 255> thresholds = [] {
        std::array<float, 255> table{};
        for (int k = 1; k < 256; ++k)
            table[std::size_t(k - 1)] = CIDecodeComponent((float(k) - 0.5f) / 255.0f);
        return table;
    }();
    return thresholds;
}

// A premultiplied 8-bit component under its 8-bit alpha, to the working space.
float workingComponent(int component, int alpha)
{
    if (alpha == 0)
        return 0;
    if (alpha == 255)
        return decodedLevels()[std::size_t(component)];
    const float a = float(alpha) / 255.0f;
    const float encoded = std::min(1.0f, float(component) / (255.0f * a));
    return CIDecodeComponent(encoded) * a;
}

CIPixel workingPixel(QRgb word)
{
    const int a = qAlpha(word);
    return {workingComponent(qRed(word), a), workingComponent(qGreen(word), a), workingComponent(qBlue(word), a),
            float(a) / 255.0f};
}

int deviceComponent(float premultiplied, float alpha)
{
    const float c = std::clamp(premultiplied / alpha, 0.0f, 1.0f);
    if (alpha == 1) {
        // Opaque pixels, the common case, skip the power function.
        const auto& t = levelThresholds();
        return int(std::upper_bound(t.begin(), t.end(), c) - t.begin());
    }
    return int(std::floor(255.0f * alpha * CIEncodeComponent(c) + 0.5f));
}

} // namespace

float CIDecodeComponent(float e)
{
    if constexpr (kCIWorkingSpace == CIWorkingSpace::Encoded)
        return e;
    return e <= 0.04045f ? e / 12.92f : float(std::pow((double(e) + 0.055) / 1.055, 2.4));
}

float CIEncodeComponent(float c)
{
    if constexpr (kCIWorkingSpace == CIWorkingSpace::Encoded)
        return c;
    return c <= 0.0031308f ? 12.92f * c : float(1.055 * std::pow(double(c), 1 / 2.4) - 0.055);
}

CIPixel CIPixelFromColor(const CIColor& color)
{
    const auto a = float(std::clamp<CGFloat>(color.alpha, 0, 1));
    const auto decode = [a](CGFloat c) { return CIDecodeComponent(float(c)) * a; };
    return {decode(color.red), decode(color.green), decode(color.blue), a};
}

CIBitmap CIBitmapFromQImage(const QImage& image)
{
    const int w = image.width(), h = image.height();
    CIBitmap bitmap(QRect(0, 0, w, h));
    const bool grey = image.format() == QImage::Format_Grayscale8;
    forEachRowBand(h, w, [&](int first, int last) {
        for (int row = first; row < last; ++row) {
            CIPixel* out = bitmap.row(h - 1 - row);
            if (grey) {
                const uchar* in = image.constScanLine(row);
                for (int x = 0; x < w; ++x) {
                    const float g = decodedLevels()[in[x]];
                    out[x] = {g, g, g, 1};
                }
            } else {
                const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(row));
                for (int x = 0; x < w; ++x)
                    out[x] = workingPixel(in[x]);
            }
        }
    });
    return bitmap;
}

QRgb CIDevicePixel(const CIPixel& p)
{
    const float alpha = std::clamp(p.a, 0.0f, 1.0f);
    if (alpha <= 0)
        return 0;
    const int a = int(std::floor(255.0f * alpha + 0.5f));
    return qRgba(deviceComponent(p.r, alpha), deviceComponent(p.g, alpha), deviceComponent(p.b, alpha), a);
}

float CILuminance(const CIPixel& p)
{
    if (p.a <= 0)
        return 0;
    return (0.2125f * p.r + 0.7154f * p.g + 0.0721f * p.b) / p.a;
}
