// Blur, sharpen and noise filters, and the comic look. They keep the input's
// extent; the blurs count the surround as transparent, so the picture's border
// comes out partly transparent.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>

namespace {

CIImageRef gaussianBlur(const CIFilterInputs& in)
{
    const double sigma = in.number("inputRadius");
    const CIImageRef input = in.image("inputImage");
    const int reach = CIBlurReach(sigma);
    // The output grows by the reach; only the areas drawn are rendered.
    const CGRect e = input->extent();
    const CGRect grown = CIRectIsInfinite(e) ? e : CGRectInset(e, -reach, -reach);
    return std::make_shared<CIImage>(grown, [input, sigma, reach](QRect area) {
        return CIBlurred(input->render(area.adjusted(-reach, -reach, reach, reach)), area, sigma);
    }, input->reach() + reach);
}

// The most samples a streak takes: longer streaks space theirs out.
constexpr int kMostStreakSamples = 129;

// count bilinear samples at p + first + i · step, i = 0 … count − 1.
struct Streak {
    int count = 1;
    CGPoint first{}, step{};
};

// Each pixel the mean of the samples along its streak; it covers as much as its samples do.
template <typename StreakAt>
CIImageRef streaks(const CIImageRef& input, StreakAt streakAt)
{
    return std::make_shared<CIImage>(input->extent(), [input, streakAt](QRect area) {
        const CISampler& source = input->sampler();
        CIBitmap out(area);
        std::vector<float>& coverage = out.coveragePlane();
        forEachRowBand(area.height(), area.width(), [&](int first, int last) {
            for (int j = first; j < last; ++j) {
                CIPixel* row = out.row(j);
                float* covered = coverage.data() + std::size_t(j) * std::size_t(area.width());
                for (int i = 0; i < area.width(); ++i) {
                    const CGPoint p{area.x() + i + 0.5, area.y() + j + 0.5};
                    const Streak s = streakAt(p);
                    CIPixel sum;
                    float share = 0;
                    for (int k = 0; k < s.count; ++k) {
                        float c = 0;
                        sum = sum + source.sample(p.x + s.first.x + k * s.step.x, p.y + s.first.y + k * s.step.y, &c);
                        share += c;
                    }
                    row[i] = sum * (1.0f / float(s.count));
                    covered[i] = share / float(s.count);
                }
            }
        });
        return out;
    });
}

// A uniform average along the angle over ±radius; radius 0 is the input.
CIImageRef motionBlur(const CIFilterInputs& in)
{
    const double r = std::max(0.0, in.number("inputRadius")), angle = in.number("inputAngle");
    const int n = std::min(int(std::ceil(r)), kMostStreakSamples / 2);
    if (n <= 0)
        return in.image("inputImage");
    const CGPoint u{std::cos(angle), std::sin(angle)};
    const Streak s{2 * n + 1, {-u.x * r, -u.y * r}, {u.x * r / n, u.y * r / n}};
    return streaks(in.image("inputImage"), [s](CGPoint) { return s; });
}

// An average from each pixel towards the centre over up to amount pixels, shorter near the centre.
CIImageRef zoomBlur(const CIFilterInputs& in)
{
    const CGPoint c = CICentre(in);
    const double amount = std::max(0.0, in.number("inputAmount"));
    if (amount <= 0)
        return in.image("inputImage");
    return streaks(in.image("inputImage"), [c, amount](CGPoint p) {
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
    return CIAreaImage(in.image("inputImage"), {CINoiseReductionReach()}, [level, sharpness](const CIBitmap& band, QRect area) {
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
    return CIAreaImage(in.image("inputImage"), {CIBlurReach(radius)}, [radius, k](const CIBitmap& band, QRect area) {
        const CIBitmap blurred = CIBlurredWithin(band, area, radius);
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            const CIPixel c = band.at(x, y);
            return c + (c + blurred.at(x, y) * -1) * k;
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
    return std::make_shared<CIImage>(input->extent(), [screen, lines](QRect area) {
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
                coverage[std::size_t(j) * std::size_t(area.width()) + std::size_t(i)] = f + back.coverage(x, y) * (1 - f);
            }
        return out;
    }, std::max(screen->reach(), lines->reach()));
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
