// Blur, sharpen and noise filters, and the comic look. They keep the input's
// extent; the blurs count the surround as transparent, so the picture's border
// comes out partly transparent.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace {

CIImageRef gaussianBlur(const CIFilterInputs& in)
{
    const double sigma = in.number("inputRadius");
    const CIImageRef input = in.image("inputImage");
    if (sigma > kCIWidestBlur)
        return nullptr;
    const int reach = CIBlurReach(sigma);
    // The output grows by the reach; only the areas drawn are rendered.
    const CGRect e = input->extent();
    const CGRect grown = CIRectIsInfinite(e) ? e : CGRectInset(e, -reach, -reach);
    return std::make_shared<CIImage>(
        grown,
        [input, sigma, reach](QRect area) {
            if (const QImage* picture = input->devicePixels(); picture && sigma > 0)
                return CIBlurredPicture(*picture, area, sigma);
            return CIBlurred(input->render(area.adjusted(-reach, -reach, reach, reach)), area, sigma);
        },
        input->reach() + reach);
}

// The most samples a streak takes: longer streaks space theirs out (about 3
// pixels apart for the longest zoom of a 50-megapixel picture, too little to
// show as steps while each sample weighs so little).
constexpr int kMostStreakSamples = 65;

// count bilinear samples at p + first + i · step, i = 0 … count − 1.
struct Streak {
    int count = 1;
    CGPoint first{}, step{};
};

// The integer below v, for values well inside the int range (cheaper than std::floor).
inline int floorToInt(double v)
{
    const int i = int(v);
    return v < i ? i - 1 : i;
}

// Bilinear reads of a rendered band, taps outside it transparent and uncovered.
class BandTaps {
public:
    explicit BandTaps(const CIBitmap& band) : band_(band)
    {
        if (const auto rect = band.coveredRect())
            covered_ = *rect & band.area();
        // Samples whose four taps lie in the band are read directly. A streak
        // whose ends keep a pixel away from its edges, in a band covered
        // throughout, is read without a check per sample and covers fully.
        const QRect& a = band.area();
        inner_ = {a.left(), a.top(), a.right() - 1, a.bottom() - 1};
        if (covered_ && covered_->contains(a))
            wholeInner_ = {inner_.left + 1, inner_.bottom + 1, inner_.right - 1, inner_.top - 1};
    }

    // Sums s's samples from p; coverage gets the sum of their covered shares.
    CIPixel sum(CGPoint p, const Streak& s, float& coverage) const
    {
        const CGPoint from{p.x + s.first.x - 0.5, p.y + s.first.y - 0.5};
        const CGPoint to{from.x + (s.count - 1) * s.step.x, from.y + (s.count - 1) * s.step.y};
        const bool fast = wholeInner_.contains(floorToInt(from.x), floorToInt(from.y))
                          && wholeInner_.contains(floorToInt(to.x), floorToInt(to.y));
        if (fast) {
            Lanes total{};
            for (int k = 0; k < s.count; ++k)
                total += inside(p.x + s.first.x + k * s.step.x, p.y + s.first.y + k * s.step.y);
            coverage = float(s.count);
            return {total[0], total[1], total[2], total[3]};
        }
        CIPixel total;
        coverage = 0;
        for (int k = 0; k < s.count; ++k) {
            float c = 0;
            total = total + sample(p.x + s.first.x + k * s.step.x, p.y + s.first.y + k * s.step.y, c);
            coverage += c;
        }
        return total;
    }

private:
    // A pixel's four channels worked on at once.
    using Lanes = float __attribute__((vector_size(16)));

    static Lanes lanes(const CIPixel& p)
    {
        Lanes l;
        std::memcpy(&l, &p, sizeof l);
        return l;
    }

    // Bilinear at (x, y) with all four taps in inner_.
    [[gnu::always_inline]] Lanes inside(double x, double y) const
    {
        const double u = x - 0.5, v = y - 0.5;
        const int x0 = floorToInt(u), y0 = floorToInt(v);
        const auto fx = float(u - x0), fy = float(v - y0);
        const QRect& a = band_.area();
        const CIPixel* below = band_.row(y0 - a.top()) + (x0 - a.left());
        const CIPixel* above = below + a.width();
        const Lanes bottom = lanes(below[0]) * (1 - fx) + lanes(below[1]) * fx;
        const Lanes top = lanes(above[0]) * (1 - fx) + lanes(above[1]) * fx;
        return bottom * (1 - fy) + top * fy;
    }

    CIPixel sample(double x, double y, float& coverage) const
    {
        const CIBilinearTaps taps(x, y);
        coverage = covered_ ? taps.inside(*covered_) : planeShare(taps);
        if (inner_.contains(taps.x0, taps.y0)) {
            const Lanes l = inside(x, y);
            return {l[0], l[1], l[2], l[3]};
        }
        return taps.mix([this](int i, int j) { return band_.at(i, j); });
    }

    float planeShare(const CIBilinearTaps& taps) const
    {
        const auto at = [this](int i, int j) { return band_.coverage(i, j); };
        const float bottom = at(taps.x0, taps.y0) * (1 - taps.fx) + at(taps.x0 + 1, taps.y0) * taps.fx;
        const float top = at(taps.x0, taps.y0 + 1) * (1 - taps.fx) + at(taps.x0 + 1, taps.y0 + 1) * taps.fx;
        return bottom * (1 - taps.fy) + top * taps.fy;
    }

    const CIBitmap& band_;
    std::optional<QRect> covered_;
    // Inclusive bounds of a lower-left tap; none when empty.
    struct Corners {
        int left = 0, bottom = 0, right = -1, top = -1;
        bool contains(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
    };
    Corners inner_, wholeInner_;
};

// Each pixel the mean of the samples along its streak; it covers as much as
// its samples do. The streaks of an area stay within it grown by length, and
// run towards the centre when there is one; only that part of the input is
// rendered, once per area.
template <typename StreakAt>
CIImageRef streaks(const CIImageRef& input, double length, std::optional<CGPoint> centre, StreakAt streakAt)
{
    const QRect extent = input->pixelExtent();
    const int grow = int(std::ceil(std::min(length, 1e8))) + 1;
    // The rows a band reads beyond itself: no more than across the picture.
    const int reach = extent.isEmpty() ? grow : std::min(grow, extent.width() + extent.height());
    return std::make_shared<CIImage>(
        input->extent(),
        [input, grow, extent, centre, streakAt](QRect area) {
            QRect needed = area.adjusted(-grow, -grow, grow, grow);
            if (!extent.isEmpty())
                needed &= extent;
            if (centre) {
                const QPoint c(int(std::floor(std::clamp(centre->x, -1e8, 1e8))),
                               int(std::floor(std::clamp(centre->y, -1e8, 1e8))));
                needed &= area.united(QRect(c, QSize(1, 1))).adjusted(-1, -1, 1, 1);
            }
            CIBitmap out(area);
            if (needed.isEmpty()) {
                out.setCoveredRect({});
                return out;
            }
            const CIBitmap band = input->render(needed);
            const BandTaps source(band);
            std::vector<float>& coverage = out.coveragePlane();
            forEachRowBand(area.height(), area.width(), [&](int first, int last) {
                for (int j = first; j < last; ++j) {
                    CIPixel* row = out.row(j);
                    float* covered = coverage.data() + std::size_t(j) * std::size_t(area.width());
                    for (int i = 0; i < area.width(); ++i) {
                        const CGPoint p{area.x() + i + 0.5, area.y() + j + 0.5};
                        const Streak s = streakAt(p);
                        float share = 0;
                        row[i] = source.sum(p, s, share) * (1.0f / float(s.count));
                        covered[i] = share / float(s.count);
                    }
                }
            });
            return out;
        },
        input->reach() + reach);
}

// A tap of a kernel the same at every pixel: an offset and its weight.
struct KernelTap {
    int dx, dy;
    float weight;
};

// A streak the same at every pixel as a kernel: each sample's four bilinear
// taps, the weights of taps that samples share added up.
std::vector<KernelTap> streakKernel(const Streak& s)
{
    std::map<std::pair<int, int>, double> weights;
    for (int k = 0; k < s.count; ++k) {
        const double ox = s.first.x + k * s.step.x, oy = s.first.y + k * s.step.y;
        const int x0 = floorToInt(ox), y0 = floorToInt(oy);
        const double fx = ox - x0, fy = oy - y0;
        weights[{x0, y0}] += (1 - fx) * (1 - fy);
        weights[{x0 + 1, y0}] += fx * (1 - fy);
        weights[{x0, y0 + 1}] += (1 - fx) * fy;
        weights[{x0 + 1, y0 + 1}] += fx * fy;
    }
    std::vector<KernelTap> taps;
    for (const auto& [at, weight] : weights)
        if (weight > 0)
            taps.push_back({at.first, at.second, float(weight / s.count)});
    return taps;
}

// The input through a kernel, row by row: each tap adds its shifted row,
// weighted, to the output's; so does the coverage. The surround counts as
// transparent and uncovered.
CIImageRef kernelImage(const CIImageRef& input, std::vector<KernelTap> kernel)
{
    int grow = 0;
    for (const KernelTap& t : kernel)
        grow = std::max({grow, std::abs(t.dx), std::abs(t.dy)});
    const QRect extent = input->pixelExtent();
    return std::make_shared<CIImage>(
        input->extent(),
        [input, kernel, grow, extent](QRect area) {
            QRect needed = area.adjusted(-grow, -grow, grow, grow);
            if (!extent.isEmpty())
                needed &= extent;
            CIBitmap out(area);
            if (needed.isEmpty()) {
                out.setCoveredRect({});
                return out;
            }
            const CIBitmap band = input->render(needed);
            const QRect b = band.area();
            std::vector<float> bandCoverage;
            if (!band.coversWhole()) {
                bandCoverage.resize(std::size_t(b.width()) * std::size_t(b.height()));
                std::vector<float> scratch;
                for (int j = 0; j < b.height(); ++j)
                    std::copy_n(band.coverageRow(j, scratch), b.width(),
                                bandCoverage.begin() + std::ptrdiff_t(j) * b.width());
            }
            std::vector<float>& coverage = out.coveragePlane();
            forEachRowBand(area.height(), area.width(), [&](int first, int last) {
                for (int j = first; j < last; ++j) {
                    CIPixel* row = out.row(j);
                    float* covered = coverage.data() + std::size_t(j) * std::size_t(area.width());
                    for (const KernelTap& t : kernel) {
                        const int from = std::max(0, b.left() - t.dx - area.x());
                        const int to = std::min(area.width(), b.right() + 1 - t.dx - area.x());
                        const int sy = area.y() + j + t.dy - b.top();
                        if (from >= to || sy < 0 || sy >= b.height())
                            continue;
                        const int shift = area.x() + t.dx - b.left();
                        const CIPixel* in = band.row(sy) + shift;
                        for (int i = from; i < to; ++i)
                            row[i] = row[i] + in[i] * t.weight;
                        if (bandCoverage.empty()) {
                            for (int i = from; i < to; ++i)
                                covered[i] += t.weight;
                        } else {
                            const float* inCovered =
                                bandCoverage.data() + std::size_t(sy) * std::size_t(b.width()) + shift;
                            for (int i = from; i < to; ++i)
                                covered[i] += inCovered[i] * t.weight;
                        }
                    }
                }
            });
            return out;
        },
        input->reach() + grow);
}

// A uniform average along the angle over ±radius; radius 0 is the input.
CIImageRef motionBlur(const CIFilterInputs& in)
{
    const double r = std::max(0.0, in.number("inputRadius")), angle = in.number("inputAngle");
    if (r > kCIWidestBlur)
        return nullptr;
    const int n = std::min(int(std::ceil(r)), kMostStreakSamples / 2);
    if (n <= 0)
        return in.image("inputImage");
    const CGPoint u{std::cos(angle), std::sin(angle)};
    return kernelImage(in.image("inputImage"),
                       streakKernel({2 * n + 1, {-u.x * r, -u.y * r}, {u.x * r / n, u.y * r / n}}));
}

// An average from each pixel towards the centre over up to amount pixels, shorter near the centre.
CIImageRef zoomBlur(const CIFilterInputs& in)
{
    const CGPoint c = CICentre(in);
    const double amount = std::max(0.0, in.number("inputAmount"));
    const CIImageRef input = in.image("inputImage");
    if (amount <= 0)
        return input;
    return streaks(input, amount, c, [c, amount](CGPoint p) {
        const double dx = c.x - p.x, dy = c.y - p.y, d = std::hypot(dx, dy);
        const double length = std::min(d, amount);
        if (length <= 0)
            return Streak{};
        const int n = std::clamp(int(std::ceil(length)) + 1, 2, kMostStreakSamples);
        return Streak{n, {}, {dx / d * length / (n - 1), dy / d * length / (n - 1)}};
    });
}

CIImageRef noiseReduction(const CIFilterInputs& in)
{
    const double level = in.number("inputNoiseLevel"), sharpness = in.number("inputSharpness");
    return CIAreaImage(in.image("inputImage"), {CINoiseReductionReach()},
                       [level, sharpness](const CIBitmap& band, QRect area) {
                           return CINoiseReduction(band, area, level, sharpness);
                       });
}

// Adds sharpness · (Y − blurred Y) to each colour, so only the luminance changes.
CIImageRef sharpenLuminance(const CIFilterInputs& in)
{
    const auto sharpness = float(in.number("inputSharpness"));
    constexpr double sigma = 1.69;
    return CIAreaImage(in.image("inputImage"), {CIBlurReach(sigma)}, [sharpness](const CIBitmap& band, QRect area) {
        CIBitmap field(band.area());
        CIFillBitmap(field, [&](int x, int y) { return CIPixel{CILuminance(band.at(x, y)), 0, 0, 0}; });
        field.copyCoverage(band);
        const CIBitmap blurred = CIBlurredWithin(field, area, sigma);
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            const CIPixel p = band.at(x, y);
            const float lift = sharpness * (field.at(x, y).r - blurred.at(x, y).r) * p.a;
            return CIPixel{p.r + lift, p.g + lift, p.b + lift, p.a};
        });
        return out;
    });
}

// c + intensity · (c − blurred c), premultiplied; the blur stays within the
// picture, so its border keeps its colour.
CIImageRef unsharpMask(const CIFilterInputs& in)
{
    const double radius = std::max(0.0, in.number("inputRadius"));
    const auto k = float(in.number("inputIntensity"));
    if (radius > kCIWidestBlur)
        return nullptr;
    return CIAreaImage(in.image("inputImage"), {CIBlurReach(radius)}, [radius, k](const CIBitmap& band, QRect area) {
        CIBitmap out = CIBlurredWithin(band, area, radius);
        const int skipX = area.left() - band.area().left(), skipY = area.top() - band.area().top();
        forEachRowBand(area.height(), area.width(), [&](int first, int last) {
            for (int j = first; j < last; ++j) {
                const CIPixel* c = band.row(skipY + j) + skipX;
                CIPixel* o = out.row(j);
                for (int i = 0; i < area.width(); ++i)
                    o[i] = c[i] + (c[i] + o[i] * -1) * k;
            }
        });
        return out;
    });
}

// The output of a named filter at its defaults on image; nil when there is none.
CIImageRef withDefaults(const QString& name, const CIImageRef& image)
{
    const auto filter = CIFilter::filterWithName(name);
    if (!filter)
        return nullptr;
    filter->setDefaults();
    filter->setValue(image, "inputImage");
    return filter->outputImage();
}

// Black outlines over a colour dot screen.
CIImageRef comic(const CIFilterInputs& in)
{
    const CIImageRef input = in.image("inputImage");
    const CIImageRef screen = withDefaults("CICMYKHalftone", input), lines = withDefaults("CILineOverlay", input);
    if (!screen || !lines)
        return nullptr;
    return std::make_shared<CIImage>(
        input->extent(),
        [screen, lines](QRect area) {
            const CIBitmap back = screen->render(area), front = lines->render(area);
            CIBitmap out(area);
            CIFillBitmap(out, [&](int x, int y) {
                const CIPixel f = front.at(x, y);
                return f + back.at(x, y) * (1 - f.a);
            });
            std::vector<float>& coverage = out.coveragePlane();
            for (int j = 0; j < area.height(); ++j)
                for (int i = 0; i < area.width(); ++i) {
                    const int x = area.x() + i, y = area.y() + j;
                    const float f = front.coverage(x, y);
                    coverage[std::size_t(j) * std::size_t(area.width()) + std::size_t(i)] =
                        f + back.coverage(x, y) * (1 - f);
                }
            return out;
        },
        std::max(screen->reach(), lines->reach()));
}

} // namespace

void CIRegisterBlurFilters(CIFilterTable& table)
{
    table["CIGaussianBlur"] = {{{"inputRadius", 10.0}}, gaussianBlur};
    table["CIMotionBlur"] = {{{"inputRadius", 20.0}, {"inputAngle", 0.0}}, motionBlur};
    table["CIZoomBlur"] = {{{"inputCenter", CIVectorValue(150, 150)}, {"inputAmount", 20.0}}, zoomBlur};
    table["CINoiseReduction"] = {{{"inputNoiseLevel", 0.02}, {"inputSharpness", 0.4}}, noiseReduction};
    table["CISharpenLuminance"] = {{{"inputSharpness", 0.4}}, sharpenLuminance};
    table["CIUnsharpMask"] = {{{"inputRadius", 2.5}, {"inputIntensity", 0.5}}, unsharpMask};
    table["CIComicEffect"] = {{}, comic};
}
