#include "platform/imageio/Orientation.h"

#include "platform/quartz/PixelRows.h"
#include "platform/quartz/ImageBuffer.h"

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

// Destination (x, y) reads source (sx, sy). When the axes swap, a source row
// becomes a destination column, so rows are walked in tiles that keep both
// images in cache; bands of destination rows run on all cores.
template <typename Pixel>
void remap(const QImage& src, QImage& dst, OrientationTransform t)
{
    const int w = dst.width();
    const int h = dst.height();
    const uchar* const in = src.constBits();
    const qsizetype inStride = src.bytesPerLine();
    uchar* const out = dst.bits();
    const qsizetype outStride = dst.bytesPerLine();
    const auto sourceRow = [&](int row) { return reinterpret_cast<const Pixel*>(in + row * inStride); };
    forEachRowBand(h, w, [&](int first, int last) {
        constexpr int kTile = 32;
        for (int y0 = first; y0 < last; y0 += kTile) {
            const int y1 = std::min(last, y0 + kTile);
            for (int x0 = 0; x0 < w; x0 += (t.transpose ? kTile : w)) {
                const int x1 = t.transpose ? std::min(w, x0 + kTile) : w;
                for (int y = y0; y < y1; ++y) {
                    auto* row = reinterpret_cast<Pixel*>(out + y * outStride);
                    const int ty = t.flipY ? h - 1 - y : y;
                    if (!t.transpose) {
                        const Pixel* line = sourceRow(ty);
                        if (t.flipX)
                            std::reverse_copy(line, line + w, row);
                        else
                            std::copy(line, line + w, row);
                        continue;
                    }
                    // Down the source column ty, from source row tx(x0) on.
                    const qsizetype step = t.flipX ? -inStride : inStride;
                    const uchar* p = in + qsizetype(t.flipX ? w - 1 - x0 : x0) * inStride + ty * qsizetype(sizeof(Pixel));
                    for (int x = x0; x < x1; ++x, p += step)
                        row[x] = *reinterpret_cast<const Pixel*>(p);
                }
            }
        }
    });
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
    QImage dst = newImageBuffer(uprightSize(src.size(), orientation), src.format());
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
