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
    return CIComputedImage(in.image("inputImage"),
                           [sigma](const CIBitmap& input) { return CIGaussianBlur(input, sigma); });
}

// count bilinear samples at p + first + i · step, i = 0 … count − 1.
struct Streak {
    int count = 1;
    CGPoint first{}, step{};
};

// Each pixel the mean of the samples along its streak.
template <typename StreakAt>
CIBitmap streaks(const CIBitmap& input, StreakAt streakAt)
{
    CIBitmap out(input.area());
    CIFillBitmap(out, [&](int x, int y) {
        const CGPoint p{x + 0.5, y + 0.5};
        const Streak s = streakAt(p);
        CIPixel sum;
        for (int i = 0; i < s.count; ++i)
            sum = sum + input.sample(p.x + s.first.x + i * s.step.x, p.y + s.first.y + i * s.step.y);
        return sum * (1.0f / float(s.count));
    });
    return out;
}

// A uniform average along the angle over ±radius; radius 0 is the input.
CIImageRef motionBlur(const CIFilterInputs& in)
{
    const double r = std::max(0.0, in.number("inputRadius")), angle = in.number("inputAngle");
    return CIComputedImage(in.image("inputImage"), [r, angle](const CIBitmap& input) {
        const int n = int(std::ceil(r));
        const CGPoint u{std::cos(angle), std::sin(angle)};
        const Streak s = n > 0 ? Streak{2 * n + 1, {-u.x * r, -u.y * r}, {u.x * r / n, u.y * r / n}} : Streak{};
        return streaks(input, [&](CGPoint) { return s; });
    });
}

// An average from each pixel towards the centre over up to amount pixels, shorter near the centre.
CIImageRef zoomBlur(const CIFilterInputs& in)
{
    const CGPoint c = CICentre(in);
    const double amount = std::max(0.0, in.number("inputAmount"));
    return CIComputedImage(in.image("inputImage"), [c, amount](const CIBitmap& input) {
        return streaks(input, [&](CGPoint p) {
            const double dx = c.x - p.x, dy = c.y - p.y, d = std::hypot(dx, dy);
            const double length = std::min(d, amount);
            if (length <= 0)
                return Streak{};
            const int n = std::max(2, int(std::ceil(length)) + 1);
            return Streak{n, {}, {dx / d * length / (n - 1), dy / d * length / (n - 1)}};
        });
    });
}

CIImageRef noiseReduction(const CIFilterInputs& in)
{
    const double level = in.number("inputNoiseLevel"), sharpness = in.number("inputSharpness");
    return CIComputedImage(in.image("inputImage"), [level, sharpness](const CIBitmap& input) {
        return CINoiseReduction(input, level, sharpness);
    });
}

// Adds sharpness · (Y − blurred Y) to each colour, so only the luminance changes.
CIImageRef sharpenLuminance(const CIFilterInputs& in)
{
    const auto sharpness = float(in.number("inputSharpness"));
    return CIComputedImage(in.image("inputImage"), [sharpness](const CIBitmap& input) {
        CIBitmap field(input.area());
        CIFillBitmap(field, [&](int x, int y) { return CIPixel{CILuminance(input.at(x, y)), 0, 0, 0}; });
        const CIBitmap blurred = CIGaussianBlurWithin(field, 1.69);
        CIBitmap out(input.area());
        CIFillBitmap(out, [&](int x, int y) {
            const CIPixel p = input.at(x, y);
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
    return CIComputedImage(in.image("inputImage"), [radius, k](const CIBitmap& input) {
        const CIBitmap blurred = CIGaussianBlurWithin(input, radius);
        CIBitmap out(input.area());
        CIFillBitmap(out, [&](int x, int y) {
            const CIPixel c = input.at(x, y);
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
    return CIComputedImage(input, [screen, lines](const CIBitmap& area) {
        const CIBitmap back = screen->render(area.area()), front = lines->render(area.area());
        CIBitmap out(area.area());
        CIFillBitmap(out, [&](int x, int y) {
            const CIPixel f = front.at(x, y);
            return f + back.at(x, y) * (1 - f.a);
        });
        return out;
    });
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
