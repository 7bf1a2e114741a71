#pragma once
// The generated picture the effect benchmarks work on.

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Smooth shapes with a fine grain, opaque, like a photograph.
inline QImage photoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const int grain = int((std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u) >> 28) - 8;
            const auto level = [grain](double c) { return std::clamp(int(c * 255) + grain, 0, 255); };
            row[x] = qRgb(level(0.5 + 0.4 * std::sin(7 * u + 3 * v)), level(0.5 + 0.4 * std::cos(5 * v - 2 * u)),
                          level(u * v));
        }
    }
    return image;
}
