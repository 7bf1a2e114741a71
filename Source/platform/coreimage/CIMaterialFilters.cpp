// The shaded material: the picture read as a height field, lighter higher, and
// each pixel coloured by the shading image (a lit hemisphere) where its surface
// normal points.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

// Premultiplied, so transparent pixels lie at height 0.
float heightAt(const CIBitmap& band, int x, int y) { return CILuminance(CIClampedAt(band, x, y)); }

CIImageRef shadedMaterial(const CIFilterInputs& in)
{
    const CIImageRef shading = in.image("inputShadingImage");
    if (!shading || shading->pixelExtent().isEmpty())
        return nullptr;
    const double scale = std::max(0.0, in.number("inputScale"));
    // The picture's border repeats outward, so a flat picture stays flat up to its edge.
    return CIAreaImage(in.image("inputImage"), {1, true}, [shading, scale](const CIBitmap& band, QRect area) {
        const CISampler& material = shading->sampler();
        const QRect m = shading->pixelExtent();
        // Inside the outermost pixel centres, so a steep slope finds no transparent surround.
        const auto lookup = [](double unit, int origin, int size) {
            return std::clamp(origin + (unit + 1) / 2 * size, origin + 0.5, origin + size - 0.5);
        };
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            const double gx = scale * (heightAt(band, x + 1, y) - heightAt(band, x - 1, y)) / 2;
            const double gy = scale * (heightAt(band, x, y + 1) - heightAt(band, x, y - 1)) / 2;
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
