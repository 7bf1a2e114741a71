// Distortions: every output pixel samples the input at a mapped position;
// positions outside the affected circle or band map to themselves. A radius of
// zero or less leaves the input as it is.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>

namespace {

using std::numbers::pi;

CGPoint offset(CGPoint p, CGPoint c) { return {p.x - c.x, p.y - c.y}; }
CGPoint along(CGPoint c, CGPoint v, double k) { return {c.x + v.x * k, c.y + v.y * k}; }

// The centre and radius most distortions share, with the radius guard.
struct Circle {
    CGPoint centre;
    double radius;
    explicit Circle(const CIFilterInputs& in) : centre(CICentre(in)), radius(in.number("inputRadius")) {}
};

// A warp about the circle: map(circle, p, v, r, q) sees the point p, its offset v
// from the centre and its distance r. A radius of zero or less is the identity.
template <typename Map>
CIImageRef circleWarp(const CIFilterInputs& in, Map map)
{
    const Circle circle(in);
    if (circle.radius <= 0)
        return in.image("inputImage");
    return CIWarpImage(in.image("inputImage"), [circle, map](CGPoint p, CGPoint& q) {
        const CGPoint v = offset(p, circle.centre);
        return map(circle, p, v, CILength(v), q);
    });
}

// Moves only points strictly inside the circle, by scaling their offset by factor(r / R).
template <typename Factor>
CIImageRef radialScaleWarp(const CIFilterInputs& in, Factor factor)
{
    return circleWarp(in, [factor](const Circle& c, CGPoint p, CGPoint v, double r, CGPoint& q) {
        q = r > 0 && r < c.radius ? along(c.centre, v, factor(r / c.radius)) : p;
        return true;
    });
}

// Turns points inside the circle by angle · falloff(r / R), counter-clockwise as seen.
template <typename Falloff>
CIImageRef radialTurnWarp(const CIFilterInputs& in, Falloff falloff)
{
    const double angle = in.number("inputAngle");
    return circleWarp(in, [angle, falloff](const Circle& c, CGPoint p, CGPoint v, double r, CGPoint& q) {
        q = r < c.radius ? along(c.centre, CIRotate(v, -angle * falloff(r / c.radius)), 1) : p;
        return true;
    });
}

double bumpFactor(double scale, double x) { return 1 - scale * (1 - x * x) * (1 - x * x); }

CIImageRef bump(const CIFilterInputs& in)
{
    const double scale = in.number("inputScale");
    return radialScaleWarp(in, [scale](double x) { return bumpFactor(scale, x); });
}

CIImageRef linearBump(const CIFilterInputs& in)
{
    const Circle band(in);
    if (band.radius <= 0)
        return in.image("inputImage");
    const double scale = in.number("inputScale"), angle = in.number("inputAngle");
    const CGPoint normal{-std::sin(angle), std::cos(angle)};
    return CIWarpImage(in.image("inputImage"), [band, scale, normal](CGPoint p, CGPoint& q) {
        const CGPoint v = offset(p, band.centre);
        const double d = v.x * normal.x + v.y * normal.y;
        q = std::abs(d) < band.radius ? along(p, normal, -d * (1 - bumpFactor(scale, std::abs(d) / band.radius))) : p;
        return true;
    });
}

CIImageRef pinch(const CIFilterInputs& in)
{
    const double scale = in.number("inputScale");
    return radialScaleWarp(in, [scale](double x) { return std::pow(std::sin(pi * x / 2), -scale); });
}

CIImageRef twirl(const CIFilterInputs& in)
{
    return radialTurnWarp(in, [](double x) { return (1 - x) * (1 - x); });
}

CIImageRef vortex(const CIFilterInputs& in)
{
    return radialTurnWarp(in, [](double x) { return std::pow(1 - x, 4); });
}

CIImageRef hole(const CIFilterInputs& in)
{
    return circleWarp(in, [](const Circle& c, CGPoint, CGPoint v, double r, CGPoint& q) {
        if (r <= c.radius)
            return false;
        q = along(c.centre, v, std::sqrt(r * r - c.radius * c.radius) / r);
        return true;
    });
}

CIImageRef splash(const CIFilterInputs& in)
{
    return circleWarp(in, [](const Circle& c, CGPoint p, CGPoint v, double r, CGPoint& q) {
        q = r <= c.radius ? p : along(c.centre, v, c.radius / r);
        return true;
    });
}

// The picture's row through the centre laid round the circle, upright at the top for angle 0.
CIImageRef circularWrap(const CIFilterInputs& in)
{
    const double angle = in.number("inputAngle");
    return circleWarp(in, [angle](const Circle& c, CGPoint, CGPoint v, double r, CGPoint& q) {
        if (r < c.radius)
            return false;
        double phi = std::remainder(std::atan2(v.y, v.x) - angle - pi / 2, 2 * pi);
        if (phi <= -pi)
            phi += 2 * pi;
        q = {c.centre.x - c.radius * phi, c.centre.y + (r - c.radius)};
        return true;
    });
}

// Shifts along the gradient of the map's grey, so smooth maps give moderate shifts at large scales.
CIImageRef displacement(const CIFilterInputs& in)
{
    const CIImageRef map = in.image("inputDisplacementImage");
    if (!map)
        return nullptr;
    const double scale = in.number("inputScale");
    const CIImageRef input = in.image("inputImage");
    return std::make_shared<CIImage>(CIRectInfinite(), [input, map, scale](QRect area) {
        const CISampler &source = input->sampler(), &grey = map->sampler();
        const QRect m = grey.area();
        const auto g = [&](int x, int y) {
            return double(
                CILuminance(grey.pixel(std::clamp(x, m.left(), m.right()), std::clamp(y, m.top(), m.bottom()))));
        };
        CIBitmap out(area);
        std::vector<float>& coverage = out.coveragePlane();
        forEachRowBand(area.height(), area.width(), [&](int first, int last) {
            for (int j = first; j < last; ++j)
                for (int i = 0; i < area.width(); ++i) {
                    const int x = area.x() + i, y = area.y() + j;
                    double dx = 0, dy = 0;
                    if (m.contains(x, y))
                        dx = (g(x + 1, y) - g(x - 1, y)) / 2, dy = (g(x, y + 1) - g(x, y - 1)) / 2;
                    out.row(j)[i] =
                        source.sample(x + 0.5 + scale * dx, y + 0.5 + scale * dy,
                                      &coverage[std::size_t(j) * std::size_t(area.width()) + std::size_t(i)]);
                }
        });
        return out;
    });
}

CIValueMap centreAndRadius(double radius, CIValueMap more = {})
{
    more["inputCenter"] = CIVectorValue(150, 150);
    more["inputRadius"] = radius;
    return more;
}

} // namespace

void CIRegisterDistortionFilters(CIFilterTable& table)
{
    table["CIBumpDistortion"] = {centreAndRadius(300, {{"inputScale", 0.5}}), bump};
    table["CIBumpDistortionLinear"] = {
        {{"inputCenter", CIVectorValue(300, 300)}, {"inputRadius", 300.0}, {"inputAngle", 0.0}, {"inputScale", 0.5}},
        linearBump};
    table["CIPinchDistortion"] = {centreAndRadius(300, {{"inputScale", 0.5}}), pinch};
    table["CITwirlDistortion"] = {centreAndRadius(300, {{"inputAngle", pi}}), twirl};
    table["CIVortexDistortion"] = {centreAndRadius(300, {{"inputAngle", 56.55}}), vortex};
    table["CIHoleDistortion"] = {centreAndRadius(150), hole};
    table["CICircleSplashDistortion"] = {centreAndRadius(150), splash};
    table["CICircularWrap"] = {centreAndRadius(150, {{"inputAngle", 0.0}}), circularWrap};
    table["CIDisplacementDistortion"] = {{{"inputScale", 50.0}}, displacement};
}
