// Stylize filters. They keep the input's extent; the seed patterns
// (crystallize, pointillize) and the cell averages (the pixellates) are laid
// out from the centre vector.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <vector>

namespace {

// ---- cells and seeds

// Every pixel takes the premultiplied average of the pixels of its cell;
// cellOf(x, y) numbers the cells 0 … cells − 1.
template <typename CellOf>
CIBitmap cellAverages(const CIBitmap& in, int cells, CellOf cellOf)
{
    std::vector<CIPixel> sums(static_cast<std::size_t>(cells));
    std::vector<int> counts(static_cast<std::size_t>(cells));
    const QRect a = in.area();
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const int cell = cellOf(x, y);
            sums[std::size_t(cell)] = sums[std::size_t(cell)] + in.at(x, y);
            ++counts[std::size_t(cell)];
        }
    for (int i = 0; i < cells; ++i)
        if (counts[std::size_t(i)] > 0)
            sums[std::size_t(i)] = sums[std::size_t(i)] * (1.0f / float(counts[std::size_t(i)]));
    CIBitmap out(a);
    CIFillBitmap(out, [&](int x, int y) { return sums[std::size_t(cellOf(x, y))]; });
    return out;
}

CIImageRef pixellate(const CIFilterInputs& in)
{
    const CGPoint c = CICentre(in);
    const double s = std::max(1.0, in.number("inputScale"));
    return CIComputedImage(in.image("inputImage"), [c, s](const CIBitmap& input) {
        const QRect a = input.area();
        const auto column = [&](int x) { return int(std::floor((x + 0.5 - c.x) / s)); };
        const auto row = [&](int y) { return int(std::floor((y + 0.5 - c.y) / s)); };
        const int i0 = column(a.left()), j0 = row(a.top());
        const int columns = column(a.right()) - i0 + 1, rows = row(a.bottom()) - j0 + 1;
        return cellAverages(input, columns * rows,
                            [&](int x, int y) { return (row(y) - j0) * columns + column(x) - i0; });
    });
}

// Pointy-top hexagons: centres `scale` apart in a row, rows scale·√3/2 apart, odd rows shifted half a step.
CIImageRef hexagonalPixellate(const CIFilterInputs& in)
{
    const CGPoint c = CICentre(in);
    const double s = std::max(1.0, in.number("inputScale"));
    return CIComputedImage(in.image("inputImage"), [c, s](const CIBitmap& input) {
        const double rowStep = s * std::sqrt(3.0) / 2;
        const QRect a = input.area();
        const int k0 = int(std::floor((a.top() - c.y) / rowStep)) - 1;
        const int rows = int(std::ceil((a.bottom() + 1 - c.y) / rowStep)) + 2 - k0;
        const int i0 = int(std::floor((a.left() - c.x) / s)) - 2;
        const int columns = int(std::ceil((a.right() + 1 - c.x) / s)) + 3 - i0;
        const auto nearest = [&](int x, int y) {
            const double px = x + 0.5 - c.x, py = y + 0.5 - c.y;
            const int k = int(std::floor(py / rowStep));
            double best = INFINITY;
            int cell = 0;
            for (int kk = k; kk <= k + 1; ++kk) {
                const double shift = (kk & 1) ? s / 2 : 0;
                const int i = int(std::lround((px - shift) / s));
                for (int ii = i - 1; ii <= i + 1; ++ii) {
                    const double dx = px - (ii * s + shift), dy = py - kk * rowStep;
                    if (dx * dx + dy * dy < best)
                        best = dx * dx + dy * dy, cell = (kk - k0) * columns + ii - i0;
                }
            }
            return cell;
        };
        return cellAverages(input, rows * columns, nearest);
    });
}

// The nearest jittered seed to a point: one seed per cell of side 1.5 · radius.
struct Seeds {
    CGPoint centre;
    double cell;

    CGPoint seed(int i, int j) const
    {
        return {centre.x + cell * (i + CIHashUnit(i, j, 1)), centre.y + cell * (j + CIHashUnit(i, j, 2))};
    }
    // The nearest seed and its distance.
    std::pair<CGPoint, double> nearest(CGPoint p) const
    {
        const int ci = int(std::floor((p.x - centre.x) / cell)), cj = int(std::floor((p.y - centre.y) / cell));
        std::pair<CGPoint, double> best{{}, INFINITY};
        for (int j = cj - 1; j <= cj + 1; ++j)
            for (int i = ci - 1; i <= ci + 1; ++i) {
                const CGPoint q = seed(i, j);
                const double d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
                if (d2 < best.second)
                    best = {q, d2};
            }
        best.second = std::sqrt(best.second);
        return best;
    }
};

template <typename Paint>
CIImageRef seeded(const CIFilterInputs& in, Paint paint)
{
    const double radius = std::max(1.0, in.number("inputRadius"));
    const Seeds seeds{CICentre(in), 1.5 * radius};
    return CIComputedImage(in.image("inputImage"), [seeds, radius, paint](const CIBitmap& input) {
        CIBitmap out(input.area());
        CIFillBitmap(out, [&](int x, int y) {
            const auto [q, d] = seeds.nearest({x + 0.5, y + 0.5});
            return paint(input.sample(q.x, q.y), radius, d);
        });
        return out;
    });
}

CIImageRef crystallize(const CIFilterInputs& in)
{
    return seeded(in, [](CIPixel seed, double, double) { return seed; });
}

CIImageRef pointillize(const CIFilterInputs& in)
{
    return seeded(in, [](CIPixel seed, double radius, double d) {
        return seed * float(std::clamp(radius - d + 0.5, 0.0, 1.0));
    });
}

// ---- blurred copies

// out = c + intensity · (mix(c, B) − c) on unpremultiplied colours, B the blurred copy; alpha kept.
template <typename Mix>
CIImageRef withBlurredCopy(const CIFilterInputs& in, Mix mix)
{
    const double radius = in.number("inputRadius");
    const auto k = float(in.number("inputIntensity"));
    return CIComputedImage(in.image("inputImage"), [radius, k, mix](const CIBitmap& input) {
        const CIBitmap blurred = CIGaussianBlur(input, radius);
        CIBitmap out(input.area());
        CIFillBitmap(out, [&](int x, int y) {
            const CIPixel p = input.at(x, y);
            const CIPixel c = CIUnpremultiply(p), b = CIUnpremultiply(blurred.at(x, y));
            const auto one = [&](float ci, float bi) { return (ci + k * (mix(ci, bi) - ci)) * p.a; };
            return CIPixel{one(c.r, b.r), one(c.g, b.g), one(c.b, b.b), p.a};
        });
        return out;
    });
}

CIImageRef bloom(const CIFilterInputs& in)
{
    return withBlurredCopy(in, [](float c, float b) { return c + b - c * b; });
}

CIImageRef gloom(const CIFilterInputs& in)
{
    return withBlurredCopy(in, [](float c, float b) { return c * b; });
}

// ---- edges

// Reads one component of the unpremultiplied input, the border pixels repeated outward.
template <typename Component>
auto clampedField(const CIBitmap& bitmap, Component component)
{
    return [&bitmap, component](int x, int y) {
        const QRect& a = bitmap.area();
        return double(component(CIUnpremultiply(bitmap.at(std::clamp(x, a.left(), a.right()), std::clamp(y, a.top(), a.bottom())))));
    };
}

CIImageRef edges(const CIFilterInputs& in)
{
    const double k = in.number("inputIntensity");
    return CIComputedImage(in.image("inputImage"), [k](const CIBitmap& input) {
        const auto r = clampedField(input, [](const CIPixel& p) { return p.r; });
        const auto g = clampedField(input, [](const CIPixel& p) { return p.g; });
        const auto b = clampedField(input, [](const CIPixel& p) { return p.b; });
        CIBitmap out(input.area());
        CIFillBitmap(out, [&](int x, int y) {
            const float a = input.at(x, y).a;
            const auto edge = [&](auto f) { return float(std::clamp(k * CILength(CISobel(f, x, y)), 0.0, 1.0)) * a; };
            return CIPixel{edge(r), edge(g), edge(b), a};
        });
        return out;
    });
}

// Black lines where the luminance changes sharply, transparent elsewhere.
CIImageRef lineOverlay(const CIFilterInputs& in)
{
    const double level = in.number("inputNRNoiseLevel"), sharpness = in.number("inputNRSharpness");
    const double gain = in.number("inputEdgeIntensity"), threshold = in.number("inputThreshold");
    const double contrast = in.number("inputContrast");
    return CIComputedImage(in.image("inputImage"), [=](const CIBitmap& input) {
        const CIBitmap smooth = CINoiseReduction(input, level, sharpness);
        const auto luminance = [&](int x, int y) {
            const QRect& a = smooth.area();
            return double(CILuminance(smooth.at(std::clamp(x, a.left(), a.right()), std::clamp(y, a.top(), a.bottom()))));
        };
        CIBitmap out(input.area());
        CIFillBitmap(out, [&](int x, int y) {
            const double g = gain * CILength(CISobel(luminance, x, y));
            return CIPixel{0, 0, 0, float(std::clamp((g - threshold) * contrast, 0.0, 1.0))};
        });
        return out;
    });
}

// White strokes where a narrow blur of the luminance stands above a wide one; transparent elsewhere.
CIImageRef edgeWork(const CIFilterInputs& in)
{
    const double radius = std::max(0.0, in.number("inputRadius"));
    return CIComputedImage(in.image("inputImage"), [radius](const CIBitmap& input) {
        // Luminance in red, coverage in alpha: dividing one blur by the other keeps the border from fading.
        CIBitmap field(input.area());
        CIFillBitmap(field, [&](int x, int y) { return CIPixel{CILuminance(input.at(x, y)), 0, 0, 1}; });
        const CIBitmap narrow = CIGaussianBlur(field, 1), wide = CIGaussianBlur(field, 1 + radius);
        CIBitmap out(input.area());
        CIFillBitmap(out, [&](int x, int y) {
            if (radius <= 0)
                return CIPixel{};
            const CIPixel n = narrow.at(x, y), w = wide.at(x, y);
            const auto a = float(std::clamp(20.0 * (n.r / n.a - w.r / w.a), 0.0, 1.0));
            return CIPixel{a, a, a, a};
        });
        return out;
    });
}

CIValueMap centred(CIValueMap more)
{
    more["inputCenter"] = CIVectorValue(150, 150);
    return more;
}

} // namespace

void CIRegisterStylizeFilters(CIFilterTable& table)
{
    table["CICrystallize"] = {centred({{"inputRadius", 20.0}}), crystallize};
    table["CIPointillize"] = {centred({{"inputRadius", 20.0}}), pointillize};
    table["CIPixellate"] = {centred({{"inputScale", 8.0}}), pixellate};
    table["CIHexagonalPixellate"] = {centred({{"inputScale", 8.0}}), hexagonalPixellate};
    table["CIBloom"] = {{{"inputRadius", 10.0}, {"inputIntensity", 0.5}}, bloom};
    table["CIGloom"] = {{{"inputRadius", 10.0}, {"inputIntensity", 0.5}}, gloom};
    table["CIEdges"] = {{{"inputIntensity", 1.0}}, edges};
    table["CILineOverlay"] = {{{"inputNRNoiseLevel", 0.07},
                               {"inputNRSharpness", 0.71},
                               {"inputEdgeIntensity", 1.0},
                               {"inputThreshold", 0.1},
                               {"inputContrast", 50.0}},
                              lineOverlay};
    table["CIEdgeWork"] = {{{"inputRadius", 3.0}}, edgeWork};
}
