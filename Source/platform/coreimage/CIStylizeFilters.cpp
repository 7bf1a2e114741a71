// Stylize filters. They keep the input's extent; the seed patterns
// (crystallize, pointillize) and the cell averages (the pixellates) are laid
// out from the centre vector.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <vector>

namespace {

// ---- cells and seeds

// Every pixel of area takes the premultiplied average of the band's pixels of
// its cell; cellOf(x, y) numbers the cells 0 … cells − 1. Finding each pixel's
// cell is the costly part and runs on every core; the sums are then added on
// one thread in the band's order, so they do not depend on how many threads ran.
template <typename CellOf>
CIBitmap cellAverages(const CIBitmap& in, QRect area, int cells, CellOf cellOf)
{
    const QRect a = in.area();
    const auto width = std::size_t(a.width());
    std::vector<int> cellAt(width * std::size_t(a.height()));
    forEachRowBand(a.height(), a.width(), [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            int* row = cellAt.data() + std::size_t(j) * width;
            for (int i = 0; i < a.width(); ++i)
                row[i] = cellOf(a.left() + i, a.top() + j);
        }
    });
    std::vector<CIPixel> sums(static_cast<std::size_t>(cells));
    std::vector<int> counts(static_cast<std::size_t>(cells));
    const CIPixel* pixels = in.row(0);
    for (std::size_t k = 0; k < cellAt.size(); ++k) {
        const auto cell = std::size_t(cellAt[k]);
        sums[cell] = sums[cell] + pixels[k];
        ++counts[cell];
    }
    for (int i = 0; i < cells; ++i)
        if (counts[std::size_t(i)] > 0)
            sums[std::size_t(i)] = sums[std::size_t(i)] * (1.0f / float(counts[std::size_t(i)]));
    CIBitmap out = CIBitmap::unfilled(area);
    const bool inBand = a.contains(area);
    CIFillBitmap(out, [&](int x, int y) {
        const int cell = inBand ? cellAt[std::size_t(y - a.top()) * width + std::size_t(x - a.left())] : cellOf(x, y);
        return sums[std::size_t(cell)];
    });
    return out;
}

// The cells of the picture only: a band reads as far as the cells it touches reach.
// Cells wider than the widest blur would read beyond what a band can hold, so
// such a filter cannot run.
CIAreaFilter cellBands(double cellSpan) { return {int(std::ceil(cellSpan)) + 1, true}; }

CIImageRef pixellate(const CIFilterInputs& in)
{
    const CGPoint c = CICentre(in);
    const double s = std::max(1.0, in.number("inputScale"));
    if (s > kCIWidestBlur)
        return nullptr;
    return CIAreaImage(in.image("inputImage"), cellBands(s), [c, s](const CIBitmap& band, QRect area) {
        const QRect a = band.area();
        const auto column = [&](int x) { return int(std::floor((x + 0.5 - c.x) / s)); };
        const auto row = [&](int y) { return int(std::floor((y + 0.5 - c.y) / s)); };
        const int i0 = column(a.left()), j0 = row(a.top());
        const int columns = column(a.right()) - i0 + 1, rows = row(a.bottom()) - j0 + 1;
        return cellAverages(band, area, columns * rows,
                            [&](int x, int y) { return (row(y) - j0) * columns + column(x) - i0; });
    });
}

// Pointy-top hexagons: centres `scale` apart in a row, rows scale·√3/2 apart, odd rows shifted half a step.
CIImageRef hexagonalPixellate(const CIFilterInputs& in)
{
    const CGPoint c = CICentre(in);
    const double s = std::max(1.0, in.number("inputScale"));
    if (1.16 * s > kCIWidestBlur)
        return nullptr;
    return CIAreaImage(in.image("inputImage"), cellBands(1.16 * s), [c, s](const CIBitmap& band, QRect area) {
        const double rowStep = s * std::sqrt(3.0) / 2;
        const QRect a = band.area();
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
        return cellAverages(band, area, rows * columns, nearest);
    });
}

// Jittered seeds, one per cell of side 1.5 · radius.
struct Seeds {
    CGPoint centre;
    double cell;

    CGPoint seed(int i, int j) const
    {
        return {centre.x + cell * (i + CIHashUnit(i, j, 1)), centre.y + cell * (j + CIHashUnit(i, j, 2))};
    }
    int column(double x) const { return int(std::floor((x - centre.x) / cell)); }
    int row(double y) const { return int(std::floor((y - centre.y) / cell)); }
};

// The seeds of the cells round an area, each with the colour it samples and
// how much of it the picture covers, worked out once per cell rather than per pixel.
class SeedCells {
public:
    SeedCells(const Seeds& seeds, QRect area, const CISampler& source)
        : seeds_(seeds), i0_(seeds.column(area.left() + 0.5) - 1), j0_(seeds.row(area.top() + 0.5) - 1),
          columns_(seeds.column(area.right() + 0.5) + 2 - i0_), rows_(seeds.row(area.bottom() + 0.5) + 2 - j0_)
    {
        const std::size_t count = std::size_t(columns_) * std::size_t(rows_);
        points_.resize(count);
        colours_.resize(count);
        covered_.resize(count);
        for (int j = 0; j < rows_; ++j)
            for (int i = 0; i < columns_; ++i) {
                const std::size_t k = std::size_t(j) * std::size_t(columns_) + std::size_t(i);
                points_[k] = seeds.seed(i0_ + i, j0_ + j);
                colours_[k] = source.sample(points_[k].x, points_[k].y, &covered_[k]);
            }
    }

    // The nearest seed to p: its colour, coverage and distance.
    struct Nearest {
        CIPixel colour;
        float covered;
        double distance;
    };
    Nearest nearest(CGPoint p) const
    {
        const int ci = seeds_.column(p.x) - i0_, cj = seeds_.row(p.y) - j0_;
        std::size_t best = 0;
        double bestD2 = INFINITY;
        for (int j = cj - 1; j <= cj + 1; ++j)
            for (int i = ci - 1; i <= ci + 1; ++i) {
                const std::size_t k = std::size_t(j) * std::size_t(columns_) + std::size_t(i);
                const CGPoint q = points_[k];
                const double d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
                if (d2 < bestD2)
                    best = k, bestD2 = d2;
            }
        return {colours_[best], covered_[best], std::sqrt(bestD2)};
    }

private:
    Seeds seeds_;
    int i0_, j0_, columns_, rows_;
    std::vector<CGPoint> points_;
    std::vector<CIPixel> colours_;
    std::vector<float> covered_;
};

// Each pixel the colour at its nearest seed, painted by paint(seed colour,
// radius, distance), which answers the share of the pixel the paint covers.
template <typename Paint>
CIImageRef seeded(const CIFilterInputs& in, Paint paint)
{
    const double radius = std::max(1.0, in.number("inputRadius"));
    const Seeds seeds{CICentre(in), 1.5 * radius};
    const CIImageRef input = in.image("inputImage");
    return std::make_shared<CIImage>(input->extent(), [input, seeds, radius, paint](QRect area) {
        const SeedCells cells(seeds, area, input->sampler());
        CIBitmap out(area);
        std::vector<float>& coverage = out.coveragePlane();
        forEachRowBand(area.height(), area.width(), [&](int first, int last) {
            for (int j = first; j < last; ++j)
                for (int i = 0; i < area.width(); ++i) {
                    const SeedCells::Nearest n = cells.nearest({area.x() + i + 0.5, area.y() + j + 0.5});
                    const float share = paint(radius, n.distance);
                    out.row(j)[i] = n.colour * share;
                    coverage[std::size_t(j) * std::size_t(area.width()) + std::size_t(i)] = n.covered * share;
                }
        });
        return out;
    });
}

CIImageRef crystallize(const CIFilterInputs& in)
{
    return seeded(in, [](double, double) { return 1.0f; });
}

CIImageRef pointillize(const CIFilterInputs& in)
{
    return seeded(in, [](double radius, double d) { return float(std::clamp(radius - d + 0.5, 0.0, 1.0)); });
}

// ---- blurred copies

// out = c + intensity · (mix(c, B) − c) on unpremultiplied colours, B the blurred copy; alpha kept.
template <typename Mix>
CIImageRef withBlurredCopy(const CIFilterInputs& in, Mix mix)
{
    const double radius = in.number("inputRadius");
    if (radius > kCIWidestBlur)
        return nullptr;
    const auto k = float(in.number("inputIntensity"));
    const auto blend = [k, mix](const CIPixel& p, const CIPixel& blurred) {
        const CIPixel c = CIUnpremultiply(p), b = CIUnpremultiply(blurred);
        const auto one = [&](float ci, float bi) { return (ci + k * (mix(ci, bi) - ci)) * p.a; };
        return CIPixel{one(c.r, b.r), one(c.g, b.g), one(c.b, b.b), p.a};
    };
    const CIImageRef input = in.image("inputImage");
    const int reach = CIBlurReach(radius);
    if (input->devicePixels() && radius > 0) {
        // A picture is blurred from its rows and read where it lies, so that
        // neither its wide transparent surround nor a float copy of it is made.
        return std::make_shared<CIImage>(
            input->extent(),
            [input, radius, blend](QRect area) {
                const CISampler& picture = input->sampler();
                CIBitmap out = CIBlurredPicturePixels(*input->devicePixels(), area, radius);
                CIChangeBitmap(out,
                               [&](CIPixel& blurred, int x, int y) { blurred = blend(picture.pixel(x, y), blurred); });
                out.setCoveredRect(picture.area());
                return out;
            },
            input->reach() + reach);
    }
    return CIAreaImage(input, {reach}, [radius, blend](const CIBitmap& band, QRect area) {
        CIBitmap out = CIBlurred(band, area, radius);
        CIChangeBitmap(out, [&](CIPixel& blurred, int x, int y) { blurred = blend(band.at(x, y), blurred); });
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

// One component of the unpremultiplied band, the border pixels repeated outward.
template <typename Component>
auto clampedField(const CIClampedPlane<CIPixel>& plane, Component component)
{
    return [&plane, component](int x, int y) { return double(component(plane.at(x, y))); };
}

CIImageRef edges(const CIFilterInputs& in)
{
    const double k = in.number("inputIntensity");
    return CIAreaImage(in.image("inputImage"), {1, true}, [k](const CIBitmap& band, QRect area) {
        const CIClampedPlane<CIPixel> colours(band, CIUnpremultiply);
        const auto r = clampedField(colours, [](const CIPixel& p) { return p.r; });
        const auto g = clampedField(colours, [](const CIPixel& p) { return p.g; });
        const auto b = clampedField(colours, [](const CIPixel& p) { return p.b; });
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            const float a = band.at(x, y).a;
            const auto edge = [&](auto f) { return float(std::clamp(k * CILength(CISobel(f, x, y)), 0.0, 1.0)) * a; };
            return CIPixel{edge(r), edge(g), edge(b), a};
        });
        return out;
    });
}

// The coverage plane of an area that covers as much as each pixel's alpha.
void coverByAlpha(CIBitmap& out)
{
    std::vector<float>& plane = out.coveragePlane();
    for (int j = 0; j < out.height(); ++j)
        for (int i = 0; i < out.width(); ++i)
            plane[std::size_t(j) * std::size_t(out.width()) + std::size_t(i)] = out.row(j)[i].a;
}

// Black lines where the luminance changes sharply, nothing elsewhere.
CIImageRef lineOverlay(const CIFilterInputs& in)
{
    const double level = in.number("inputNRNoiseLevel"), sharpness = in.number("inputNRSharpness");
    const double gain = in.number("inputEdgeIntensity"), threshold = in.number("inputThreshold");
    const double contrast = in.number("inputContrast");
    const CIImageRef input = in.image("inputImage");
    const QRect extent = input->pixelExtent();
    return CIAreaImage(input, {1 + CINoiseReductionReach(), false, true}, [=](const CIBitmap& band, QRect area) {
        // The smoothed picture around the area, its border repeated outward.
        QRect around = area.adjusted(-1, -1, 1, 1);
        if (!extent.isEmpty())
            around &= extent;
        const CIBitmap smooth = CINoiseReduction(band, around.isEmpty() ? area : around, level, sharpness);
        const CIClampedPlane<float> luminances(smooth, CILuminance);
        const auto luminance = [&luminances](int x, int y) { return double(luminances.at(x, y)); };
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            const double g = gain * CILength(CISobel(luminance, x, y));
            return CIPixel{0, 0, 0, float(std::clamp((g - threshold) * contrast, 0.0, 1.0))};
        });
        coverByAlpha(out);
        return out;
    });
}

// White strokes where a narrow blur of the luminance stands above a wide one; nothing elsewhere.
CIImageRef edgeWork(const CIFilterInputs& in)
{
    const double radius = std::max(0.0, in.number("inputRadius"));
    if (1 + radius > kCIWidestBlur)
        return nullptr;
    const CIAreaFilter how{std::max(CIBlurReach(1), CIBlurReach(1 + radius)), false, true};
    return CIAreaImage(in.image("inputImage"), how, [radius](const CIBitmap& band, QRect area) {
        CIBitmap out(area);
        if (radius <= 0) {
            out.coveragePlane();
            return out;
        }
        // Luminance in red, coverage in alpha: dividing one blur by the other keeps the border from fading.
        CIBitmap field(band.area());
        CIFillBitmap(field, [&](int x, int y) {
            const float c = band.coverage(x, y);
            return CIPixel{CILuminance(band.at(x, y)) * c, 0, 0, c};
        });
        field.copyCoverage(band);
        const CIBitmap narrow = CIBlurred(field, area, 1), wide = CIBlurred(field, area, 1 + radius);
        CIFillBitmap(out, [&](int x, int y) {
            const CIPixel n = narrow.at(x, y), w = wide.at(x, y);
            const auto a = float(std::clamp(20.0 * (n.r / n.a - w.r / w.a), 0.0, 1.0));
            return CIPixel{a, a, a, a};
        });
        coverByAlpha(out);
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
