// The picture as seen from elsewhere: the projective map that takes the
// input's extent onto the quadrilateral of the four corners, sampled back
// through its inverse. Outside the quadrilateral the output has nothing.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <array>

namespace {

// Corners in the unit square's order: (0, 0), (1, 0), (1, 1), (0, 1).
using Quad = std::array<CGPoint, 4>;
using Matrix = std::array<std::array<double, 3>, 3>;

// Corners closer than this are moved apart along their edge, so that a side
// shrunk to a point gives the triangle it describes instead of a singular map.
constexpr double kApart = 1e-3;

// The direction of each edge of the unit square, from corner i to corner i + 1.
constexpr std::array<CGPoint, 4> kEdgeDirections{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

Quad separated(Quad q)
{
    for (std::size_t i = 0; i < q.size(); ++i) {
        CGPoint &from = q[i], &to = q[(i + 1) % q.size()];
        if (CILength({to.x - from.x, to.y - from.y}) >= kApart)
            continue;
        const CGPoint d = kEdgeDirections[i];
        from = {from.x - d.x * kApart / 2, from.y - d.y * kApart / 2};
        to = {to.x + d.x * kApart / 2, to.y + d.y * kApart / 2};
    }
    return q;
}

// The map of the unit square onto q, rows (a b c; d e f; g h 1).
Matrix squareToQuad(const Quad& q)
{
    const double sx = q[0].x - q[1].x + q[2].x - q[3].x, sy = q[0].y - q[1].y + q[2].y - q[3].y;
    double g = 0, h = 0;
    if (sx != 0 || sy != 0) {
        const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x;
        const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y;
        const double den = dx1 * dy2 - dx2 * dy1;
        if (den != 0) {
            g = (sx * dy2 - dx2 * sy) / den;
            h = (dx1 * sy - sx * dy1) / den;
        }
    }
    return {{{q[1].x - q[0].x + g * q[1].x, q[3].x - q[0].x + h * q[3].x, q[0].x},
             {q[1].y - q[0].y + g * q[1].y, q[3].y - q[0].y + h * q[3].y, q[0].y},
             {g, h, 1}}};
}

// The adjugate: the inverse up to a factor, which the projective division cancels.
Matrix adjugate(const Matrix& m)
{
    const auto c = [&m](int r0, int r1, int c0, int c1) {
        return m[std::size_t(r0)][std::size_t(c0)] * m[std::size_t(r1)][std::size_t(c1)]
               - m[std::size_t(r0)][std::size_t(c1)] * m[std::size_t(r1)][std::size_t(c0)];
    };
    return {{{c(1, 2, 1, 2), -c(0, 2, 1, 2), c(0, 1, 1, 2)},
             {-c(1, 2, 0, 2), c(0, 2, 0, 2), -c(0, 1, 0, 2)},
             {c(1, 2, 0, 1), -c(0, 2, 0, 1), c(0, 1, 0, 1)}}};
}

CGPoint corner(const CIFilterInputs& in, const char* key) { return {in.vector(key).x, in.vector(key).y}; }

// Where an output point comes from in the source picture, through the inverse map.
class SourceMap {
public:
    SourceMap(const Quad& quad, CGRect source)
        : forward_(squareToQuad(quad)), inverse_(adjugate(forward_)), source_(source)
    {}

    // False where the map sends the point through infinity (a quadrilateral
    // that is not convex) or outside the source.
    bool operator()(CGPoint p, CGPoint& q) const
    {
        const auto row = [&p](const std::array<double, 3>& r) { return r[0] * p.x + r[1] * p.y + r[2]; };
        const double w = row(inverse_[2]);
        const double u = row(inverse_[0]) / w, v = row(inverse_[1]) / w;
        q = {source_.origin.x + u * source_.size.width, source_.origin.y + v * source_.size.height};
        return u >= 0 && u <= 1 && v >= 0 && v <= 1 && forward_[2][0] * u + forward_[2][1] * v + 1 > 0;
    }

private:
    Matrix forward_, inverse_;
    CGRect source_;
};

// Four points of each output pixel decide how much of it the quadrilateral
// covers (measured where the output is, not in the source, which the map may
// squeeze to a sliver); the colour is the source's at the pixel's centre, or
// at a covered point when the centre is not, read within the picture.
constexpr std::array<CGPoint, 4> kCoverageOffsets{{{-0.25, -0.25}, {0.25, -0.25}, {-0.25, 0.25}, {0.25, 0.25}}};

CIPixel projectedPixel(const SourceMap& map, const CISampler& source, CGPoint centre, float& covered)
{
    CGPoint q{}, from{};
    int inside = 0;
    for (const CGPoint& d : kCoverageOffsets)
        if (map({centre.x + d.x, centre.y + d.y}, q)) {
            from = q;
            ++inside;
        }
    covered = float(inside) / float(kCoverageOffsets.size());
    if (inside == 0)
        return {};
    if (map(centre, q))
        from = q;
    const QRect& a = source.area();
    return source.sample(std::clamp(from.x, a.left() + 0.5, a.right() + 0.5),
                         std::clamp(from.y, a.top() + 0.5, a.bottom() + 0.5));
}

CIImageRef perspective(const CIFilterInputs& in)
{
    const Quad quad = separated({corner(in, "inputBottomLeft"), corner(in, "inputBottomRight"),
                                 corner(in, "inputTopRight"), corner(in, "inputTopLeft")});
    for (const CGPoint& p : quad)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return nullptr;
    const CIImageRef input = in.image("inputImage");
    if (input->pixelExtent().isEmpty())
        return nullptr;
    const SourceMap map(quad, input->extent());
    return std::make_shared<CIImage>(CIRectInfinite(), [input, map](QRect area) {
        const CISampler& source = input->sampler();
        CIBitmap out(area);
        float* coverage = out.coveragePlane().data();
        CIFillBitmap(out, [&](int x, int y) {
            const auto at = std::size_t(y - area.y()) * std::size_t(area.width()) + std::size_t(x - area.x());
            return projectedPixel(map, source, {x + 0.5, y + 0.5}, coverage[at]);
        });
        return out;
    });
}

} // namespace

void CIRegisterPerspectiveTransform(CIFilterTable& table)
{
    table["CIPerspectiveTransform"] = {{{"inputTopLeft", CIVectorValue(118, 484)},
                                        {"inputTopRight", CIVectorValue(646, 507)},
                                        {"inputBottomRight", CIVectorValue(548, 140)},
                                        {"inputBottomLeft", CIVectorValue(155, 153)}},
                                       perspective};
}
