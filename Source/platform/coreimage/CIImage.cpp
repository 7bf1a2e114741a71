#include "platform/coreimage/CIImage.h"

#include "platform/coreimage/CIColorSpace.h"

#include <cmath>

CIPixel CIBitmap::sample(double x, double y) const
{
    const double u = x - 0.5, v = y - 0.5;
    const double fu = std::floor(u), fv = std::floor(v);
    const int i = int(fu), j = int(fv);
    const auto s = float(u - fu), t = float(v - fv);
    const CIPixel bottom = at(i, j) * (1 - s) + at(i + 1, j) * s;
    const CIPixel top = at(i, j + 1) * (1 - s) + at(i + 1, j + 1) * s;
    return bottom * (1 - t) + top * t;
}

CIImageRef CIImage::imageWithCGImage(const CGImageRef& image)
{
    if (!image || image->qimage().isNull())
        return nullptr;
    return imageWithBitmap(CIBitmapFromQImage(image->qimage()));
}

CIImageRef CIImage::imageWithBitmap(CIBitmap bitmap)
{
    const QRect a = bitmap.area();
    auto pixels = std::make_shared<const CIBitmap>(std::move(bitmap));
    auto image = std::make_shared<CIImage>(CGRectMake(a.x(), a.y(), a.width(), a.height()), [pixels](QRect area) {
        if (area == pixels->area())
            return *pixels;
        CIBitmap out(area);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                out(x, y) = pixels->at(x, y);
        return out;
    });
    image->pixels_ = pixels;
    return image;
}

std::shared_ptr<const CIBitmap> CIImage::renderExtent() const
{
    if (pixels_)
        return pixels_;
    const CGRect e = extent_;
    const int x0 = int(std::floor(e.origin.x)), y0 = int(std::floor(e.origin.y));
    const int x1 = int(std::ceil(e.origin.x + e.size.width)), y1 = int(std::ceil(e.origin.y + e.size.height));
    return std::make_shared<const CIBitmap>(render(QRect(x0, y0, x1 - x0, y1 - y0)));
}
