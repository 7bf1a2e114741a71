// The page-curl transition: the input page rolls up round a cylinder lying on
// it, showing its back (washed by the shading image) and, where it has left,
// the target. The page turns from its fixed side towards the direction of the
// angle: at time 0 nothing is lifted, at time 1 the page and its cylinder have
// left the extent. An image smaller than the page is repeated across it, so a
// one-pixel image stands for a whole pane of its colour.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>

namespace {

using std::numbers::pi;

// The platform's least radius.
constexpr double kLeastRadius = 0.01;

// What an output point shows, and where that page material lies on the flat page.
struct Look {
    enum What { Input, Target, Front, Back } what;
    CGPoint at;
    // The angle round the cylinder (π on the flap lying flat on top).
    double turned = 0;
};

class Curl {
public:
    Curl(CGRect page, double angle, double time, double radius)
        : page_(page), e_{std::cos(angle), std::sin(angle)}, r_(std::max(radius, kLeastRadius))
    {
        double low = 0, high = 0;
        const CGPoint corners[] = {page.origin,
                                   {page.origin.x + page.size.width, page.origin.y},
                                   {page.origin.x, page.origin.y + page.size.height},
                                   {page.origin.x + page.size.width, page.origin.y + page.size.height}};
        for (std::size_t i = 0; i < std::size(corners); ++i) {
            const double d = along(corners[i]);
            low = i ? std::min(low, d) : d;
            high = i ? std::max(high, d) : d;
        }
        fold_ = high - std::clamp(time, 0.0, 1.0) * (high - low + r_);
    }

    Look look(CGPoint p) const
    {
        const double u = along(p) - fold_;
        if (u > r_)
            return {Look::Target, p};
        if (u >= 0) {
            const double a = std::asin(std::min(u / r_, 1.0));
            if (const auto q = material(p, u, r_ * (pi - a)))
                return {Look::Back, *q, pi - a};
            if (const auto q = material(p, u, r_ * a))
                return {Look::Front, *q};
            return {Look::Target, p};
        }
        if (const auto q = material(p, u, pi * r_ - u))
            return {Look::Back, *q, pi};
        return {Look::Input, p};
    }

private:
    double along(CGPoint p) const { return p.x * e_.x + p.y * e_.y; }

    // Where the material s beyond the fold line lay on the flat page, when it is part of the page.
    std::optional<CGPoint> material(CGPoint p, double u, double s) const
    {
        const CGPoint q{p.x - (u - s) * e_.x, p.y - (u - s) * e_.y};
        const CGRect& b = page_;
        if (q.x < b.origin.x || q.y < b.origin.y || q.x > b.origin.x + b.size.width || q.y > b.origin.y + b.size.height)
            return std::nullopt;
        return q;
    }

    CGRect page_;
    CGPoint e_;
    double r_;
    double fold_ = 0;
};

// The shading image's colour for a back turned by angle: sampled along its middle
// row where the surface's normal along the curl direction puts it.
CIPixel shade(const CISampler& shading, double turned)
{
    const QRect& s = shading.area();
    if (s.isEmpty())
        return {};
    const double n = -std::cos(turned);
    const double x = std::clamp(s.x() + (n + 1) / 2 * s.width(), s.x() + 0.5, s.x() + s.width() - 0.5);
    return shading.sample(x, s.y() + 0.5 * s.height());
}

CIPixel over(const CIPixel& top, const CIPixel& under) { return top + under * (1 - top.a); }

// Reads of page material from an image: as it is where it covers the page,
// repeated across the page where it is smaller.
class Material {
public:
    Material(const CIImage& image, const QRect& page)
        : sampler_(image.sampler()), repeated_(!sampler_.area().contains(page))
    {}
    CIPixel operator()(CGPoint q) const
    {
        return repeated_ ? sampler_.sampleRepeated(q.x, q.y) : sampler_.sample(q.x, q.y);
    }

private:
    const CISampler& sampler_;
    bool repeated_;
};

// A point of the page moved onto its nearest pixel centre: the page is opaque
// up to its edges, its surround never blends in.
CGPoint withinPage(CGPoint p, CGRect page)
{
    const auto within = [](double v, double origin, double size) {
        return std::max(origin + 0.5, std::min(v, origin + size - 0.5));
    };
    return {within(p.x, page.origin.x, page.size.width), within(p.y, page.origin.y, page.size.height)};
}

CIImageRef pageCurl(const CIFilterInputs& in)
{
    const CIImageRef input = in.image("inputImage"), target = in.image("inputTargetImage");
    const CIImageRef backside = in.image("inputBacksideImage"), shading = in.image("inputShadingImage");
    const CIVector extent = in.vector("inputExtent");
    const double time = in.number("inputTime"), angle = in.number("inputAngle"), radius = in.number("inputRadius");
    if (!target || !backside || !shading || !std::isfinite(time) || !std::isfinite(angle) || !std::isfinite(radius)
        || !(extent.z > 0) || !(extent.w > 0))
        return nullptr;
    const CGRect page = CGRectMake(extent.x, extent.y, extent.z, extent.w);
    const Curl curl(page, angle, time, radius);
    const QRect covered = QRectF(page.origin.x, page.origin.y, page.size.width, page.size.height).toAlignedRect();
    return std::make_shared<CIImage>(page, [=](QRect area) {
        const Material front(*input, covered), goal(*target, covered), back(*backside, covered);
        const CISampler& wash = shading->sampler();
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            const Look seen = curl.look({x + 0.5, y + 0.5});
            const CGPoint q = withinPage(seen.at, page);
            switch (seen.what) {
            case Look::Input:
            case Look::Front: return front(q);
            case Look::Target: return goal(q);
            case Look::Back: break;
            }
            return over(shade(wash, seen.turned), back(q));
        });
        out.setCoveredRect(covered);
        return out;
    });
}

} // namespace

void CIRegisterPageCurlTransition(CIFilterTable& table)
{
    table["CIPageCurlTransition"] = {
        {{"inputExtent", CIVector{0, 0, 300, 300}}, {"inputTime", 0.0}, {"inputAngle", 0.0}, {"inputRadius", 100.0}},
        pageCurl};
}
