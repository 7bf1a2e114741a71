// Tone filters: the picture's luminance or levels mapped onto colours (on the
// unpremultiplied working colour, keeping alpha and the input's extent), and
// the height field lofted from the luminance.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

CIPixel opaqueColour(CIColor colour)
{
    colour.alpha = 1;
    return CIPixelFromColor(colour);
}

// Luminance along the ramp from colour 0 (black) to colour 1 (white).
CIImageRef falseColor(const CIFilterInputs& in)
{
    const CIPixel c0 = opaqueColour(in.color("inputColor0")), c1 = opaqueColour(in.color("inputColor1"));
    return CIImage::imageWithColorMatrix(
        in.image("inputImage"),
        CIMixingMatrix({}, {c1.r - c0.r, c1.g - c0.g, c1.b - c0.b}, kCILuminanceWeights, {c0.r, c0.g, c0.b}));
}

// The luminance tinted so black stays black and white stays white, mixed in by the intensity.
CIImageRef colorMonochrome(const CIFilterInputs& in)
{
    const CIPixel tint = opaqueColour(in.color("inputColor"));
    const auto intensity = float(in.number("inputIntensity"));
    return CIRecolouredImage(in.image("inputImage"), [tint, intensity](CIPixel& c) {
        const float y = CILuminance(c);
        auto mixed = [&](float value, float t) {
            const float m = y < 0.5f ? 2 * y * t : 1 - 2 * (1 - y) * (1 - t);
            return value + intensity * (m - value);
        };
        c.r = mixed(c.r, tint.r), c.g = mixed(c.g, tint.g), c.b = mixed(c.b, tint.b);
    });
}

// Levels spaced 1 / (n − 1) apart; n ≤ 1 keeps the picture.
CIImageRef colorPosterize(const CIFilterInputs& in)
{
    const double levels = in.number("inputLevels");
    if (levels <= 1)
        return in.image("inputImage");
    const auto steps = float(levels - 1);
    return CIChannelImage(in.image("inputImage"),
                          [steps](float v, int) { return std::clamp(std::round(v * steps) / steps, 0.0f, 1.0f); });
}

// Rec. 601 luminance tinted brown, mixed in by the intensity.
CIImageRef sepiaTone(const CIFilterInputs& in)
{
    const auto intensity = float(in.number("inputIntensity"));
    const float keep = 1 - intensity;
    return CIImage::imageWithColorMatrix(
        in.image("inputImage"), CIMixingMatrix({keep, keep, keep}, {1.2f * intensity, intensity, 0.8f * intensity},
                                               {0.299f, 0.587f, 0.114f}, {}));
}

// An opaque grey height: 0 where the blurred luminance is at most one half,
// rising on a quarter circle to 1 deep inside the bright areas.
CIImageRef heightFieldFromMask(const CIFilterInputs& in)
{
    const double sigma = in.number("inputRadius") / 2;
    if (sigma > kCIWidestBlur)
        return nullptr;
    return CIAreaImage(in.image("inputImage"), {CIBlurReach(sigma)}, [sigma](const CIBitmap& band, QRect area) {
        CIBitmap mask(band.area());
        CIFillBitmap(mask, [&](int x, int y) {
            // Premultiplied, so transparent pixels count as outside.
            const float m = std::clamp(CILuminance(band.at(x, y)), 0.0f, 1.0f) * band.coverage(x, y);
            return CIPixel{m, m, m, 1};
        });
        mask.copyCoverage(band);
        const CIBitmap inside = CIBlurredWithin(mask, area, sigma);
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) {
            const float t = std::clamp(2 * inside.at(x, y).r - 1, 0.0f, 1.0f);
            const float h = std::sqrt(1 - (1 - t) * (1 - t));
            return CIPixel{h, h, h, 1};
        });
        return out;
    });
}

} // namespace

void CIRegisterToneFilters(CIFilterTable& table)
{
    table["CIFalseColor"] = {{{"inputColor0", CIColor{0.3, 0, 0, 1}}, {"inputColor1", CIColor{1, 0.9, 0.8, 1}}},
                             falseColor};
    table["CIColorMonochrome"] = {{{"inputColor", CIColor{0.6, 0.45, 0.3, 1}}, {"inputIntensity", 1.0}},
                                  colorMonochrome};
    table["CIColorPosterize"] = {{{"inputLevels", 6.0}}, colorPosterize};
    table["CISepiaTone"] = {{{"inputIntensity", 1.0}}, sepiaTone};
    table["CIHeightFieldFromMask"] = {{{"inputRadius", 10.0}}, heightFieldFromMask};
}
