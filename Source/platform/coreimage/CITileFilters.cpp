// Tiles: patterns made from parts of the input.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>

namespace {

using std::numbers::pi;

// The wedge from the angle over half a sector, repeated with mirroring round the centre.
CIImageRef kaleidoscope(const CIFilterInputs& in)
{
    const CGPoint c = CICentre(in);
    const double sector = 2 * pi / std::max(1.0, in.number("inputCount"));
    const double angle = in.number("inputAngle");
    return CIWarpImage(in.image("inputImage"), [c, sector, angle](CGPoint p, CGPoint& q) {
        const double dx = p.x - c.x, dy = p.y - c.y;
        const double r = CILength({dx, dy});
        double phi = std::atan2(dy, dx) - angle;
        phi -= sector * std::floor(phi / sector);
        if (phi > sector / 2)
            phi = sector - phi;
        q = {c.x + r * std::cos(phi + angle), c.y + r * std::sin(phi + angle)};
        return true;
    });
}

// Square tiles, one centred on the centre; each shows the region round its own
// place, scaled and turned, taken from the picture repeated across the plane
// (so that the tiles far from the centre are never empty).
CIImageRef opTile(const CIFilterInputs& in)
{
    const CGPoint c = CICentre(in);
    const double width = std::max(1.0, in.number("inputWidth"));
    const double scale = in.number("inputScale"), angle = in.number("inputAngle");
    const CIImageRef input = in.image("inputImage");
    return std::make_shared<CIImage>(input->extent(), [input, c, width, scale, turn = CITurn(angle)](QRect area) {
        const CISampler& source = input->sampler();
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            const CGPoint p{x + 0.5, y + 0.5};
            const CGPoint t{c.x + width * std::round((p.x - c.x) / width),
                            c.y + width * std::round((p.y - c.y) / width)};
            const CGPoint o = turn({p.x - t.x, p.y - t.y});
            return source.sampleRepeated(t.x + scale * o.x, t.y + scale * o.y);
        });
        return out;
    });
}

} // namespace

void CIRegisterTileFilters(CIFilterTable& table)
{
    table["CIKaleidoscope"] = {{{"inputCenter", CIVectorValue(150, 150)}, {"inputCount", 6.0}, {"inputAngle", 0.0}},
                               kaleidoscope};
    table["CIOpTile"] = {
        {{"inputCenter", CIVectorValue(150, 150)}, {"inputScale", 2.8}, {"inputAngle", 0.0}, {"inputWidth", 65.0}},
        opTile};
}
