#include "platform/imageio/Orientation.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Indexed by code - 1.
constexpr std::array<OrientationTransform, 8> kUpright{{
    {false, false, false}, // 1
    {false, true, false},  // 2
    {false, true, true},   // 3
    {false, false, true},  // 4
    {true, false, false},  // 5
    {true, true, false},   // 6
    {true, true, true},    // 7
    {true, false, true},   // 8
}};

// Destination (x, y) reads source (sx, sy); rows are walked in tiles when the
// axes swap so that both images stay in cache.
template <typename Pixel>
void remap(const QImage& src, QImage& dst, OrientationTransform t)
{
    const int w = dst.width();
    const int h = dst.height();
    constexpr int kTile = 64;
    for (int y0 = 0; y0 < h; y0 += kTile) {
        for (int x0 = 0; x0 < w; x0 += (t.transpose ? kTile : w)) {
            const int y1 = std::min(h, y0 + kTile);
            const int x1 = t.transpose ? std::min(w, x0 + kTile) : w;
            for (int y = y0; y < y1; ++y) {
                auto* out = reinterpret_cast<Pixel*>(dst.scanLine(y));
                const int ty = t.flipY ? h - 1 - y : y;
                if (!t.transpose) {
                    const auto* in = reinterpret_cast<const Pixel*>(src.constScanLine(ty));
                    if (t.flipX)
                        std::reverse_copy(in, in + w, out);
                    else
                        std::copy(in, in + w, out);
                    continue;
                }
                for (int x = x0; x < x1; ++x) {
                    const int tx = t.flipX ? w - 1 - x : x;
                    out[x] = reinterpret_cast<const Pixel*>(src.constScanLine(tx))[ty];
                }
            }
        }
    }
}

bool isPlain32Bit(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32
        || format == QImage::Format_RGB32;
}

// A valid code even for a value cast in from outside 1...8.
int codeOf(ImageOrientation orientation)
{
    const int code = static_cast<int>(orientation);
    return code >= 1 && code <= 8 ? code : 1;
}

} // namespace

ImageOrientation orientationFromCode(long long code)
{
    return code >= 1 && code <= 8 ? static_cast<ImageOrientation>(code) : ImageOrientation::Up;
}

OrientationTransform uprightTransform(ImageOrientation orientation)
{
    return kUpright[static_cast<std::size_t>(codeOf(orientation) - 1)];
}

ImageOrientation inverseOrientation(ImageOrientation orientation)
{
    switch (codeOf(orientation)) {
    case 6:
        return ImageOrientation::Left;
    case 8:
        return ImageOrientation::Right;
    default:
        return orientationFromCode(codeOf(orientation));
    }
}

bool orientationSwapsAxes(ImageOrientation orientation)
{
    return uprightTransform(orientation).transpose;
}

QSize uprightSize(QSize stored, ImageOrientation orientation)
{
    return orientationSwapsAxes(orientation) ? stored.transposed() : stored;
}

QImage orientedUpright(const QImage& stored, ImageOrientation orientation)
{
    const OrientationTransform t = uprightTransform(orientation);
    if (stored.isNull() || (!t.transpose && !t.flipX && !t.flipY))
        return stored;
    const bool grey = stored.format() == QImage::Format_Grayscale8;
    const QImage src = grey || isPlain32Bit(stored.format())
        ? stored
        : stored.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage dst(uprightSize(src.size(), orientation), src.format());
    if (dst.isNull())
        return {};
    if (grey)
        remap<std::uint8_t>(src, dst, t);
    else
        remap<std::uint32_t>(src, dst, t);
    dst.setColorSpace(src.colorSpace());
    dst.setDotsPerMeterX(t.transpose ? src.dotsPerMeterY() : src.dotsPerMeterX());
    dst.setDotsPerMeterY(t.transpose ? src.dotsPerMeterX() : src.dotsPerMeterY());
    return dst;
}
