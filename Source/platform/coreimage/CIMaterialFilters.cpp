// The shaded material: the picture read as a height field, lighter higher, and
// each pixel coloured by the shading image (a lit hemisphere) where its surface
// normal points.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

CIImageRef shadedMaterial(const CIFilterInputs& in)
{
    const CIImageRef given = in.image("inputShadingImage");
    if (!given || given->pixelExtent().isEmpty())
        return nullptr;
    // In working floats once, as every pixel reads it four times.
    const CIImageRef shading = CIImage::imageWithBitmap(given->render(given->pixelExtent()));
    const double scale = std::max(0.0, in.number("inputScale"));
    // The picture's border repeats outward, so a flat picture stays flat up to its edge.
    return CIAreaImage(in.image("inputImage"), {1, true}, [shading, scale](const CIBitmap& band, QRect area) {
        const CISampler& material = shading->sampler();
        const QRect m = shading->pixelExtent();
        // Inside the outermost pixel centres, so a steep slope finds no transparent surround.
        const auto lookup = [](double unit, int origin, int size) {
            return std::clamp(origin + (unit + 1) / 2 * size, origin + 0.5, origin + size - 0.5);
        };
        // Lighter higher; transparent pixels lie at 0.
        const CIClampedPlane<float> height(band, CILuminance);
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            const double gx = scale * (height.at(x + 1, y) - height.at(x - 1, y)) / 2;
            const double gy = scale * (height.at(x, y + 1) - height.at(x, y - 1)) / 2;
            const double length = std::sqrt(gx * gx + gy * gy + 1);
            const CIPixel colour =
                material.sample(lookup(-gx / length, m.x(), m.width()), lookup(-gy / length, m.y(), m.height()));
            return colour * band.at(x, y).a;
        });
        return out;
    });
}

} // namespace

void CIRegisterMaterialFilters(CIFilterTable& table)
{
    table["CIShadedMaterial"] = {{{"inputScale", 10.0}}, shadedMaterial};
}
