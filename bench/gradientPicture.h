#pragma once
// An opaque picture whose channels run in ramps, for the tool benches.

#include "platform/quartz/CGImage.h"

#include <QImage>

inline CGImageRef gradientPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x & 255, y & 255, (x + y) & 255);
    }
    return CGImageCreateWithQImage(image);
}
