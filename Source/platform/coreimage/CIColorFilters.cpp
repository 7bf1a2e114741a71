// Colour filters: point operations on the unpremultiplied working colour that
// keep alpha and the input's extent; those that treat each channel on its own
// go through tables of the 8-bit levels.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <cmath>

namespace {

// Saturation about the luminance, then contrast about the middle, then
// brightness: ((y + s · (v − y)) − ½) · k + ½ + b in each channel.
CIImageRef colorControls(const CIFilterInputs& in)
{
    const auto s = float(in.number("inputSaturation")), k = float(in.number("inputContrast"));
    const auto b = float(in.number("inputBrightness"));
    const float offset = 0.5f - 0.5f * k + b;
    return CIImage::imageWithColorMatrix(in.image("inputImage"),
                                         CIMixingMatrix({k * s, k * s, k * s}, {k * (1 - s), k * (1 - s), k * (1 - s)},
                                                        kCILuminanceWeights, {offset, offset, offset}));
}

CIImageRef exposureAdjust(const CIFilterInputs& in)
{
    const auto gain = float(std::exp2(in.number("inputEV")));
    return CIChannelImage(in.image("inputImage"), [gain](float v, int) { return v * gain; });
}

CIImageRef gammaAdjust(const CIFilterInputs& in)
{
    const auto power = float(in.number("inputPower"));
    return CIChannelImage(in.image("inputImage"), [power](float v, int) { return std::pow(std::max(v, 0.0f), power); });
}

// A turn of the colour cube about its grey axis; positive angles take red towards green.
CIImageRef hueAdjust(const CIFilterInputs& in)
{
    const double angle = in.number("inputAngle");
    const auto cs = float(std::cos(angle)), t = (1 - cs) / 3, q = float(std::sin(angle) / std::sqrt(3.0));
    return CIImage::imageWithColorMatrix(
        in.image("inputImage"), {{{cs + t, t - q, t + q, 0}, {t + q, cs + t, t - q, 0}, {t - q, t + q, cs + t, 0}}});
}

// Each channel scaled by the new white's, so white becomes that colour.
CIImageRef whitePointAdjust(const CIFilterInputs& in)
{
    CIColor colour = in.color("inputColor");
    colour.alpha = 1;
    const CIPixel w = CIPixelFromColor(colour);
    return CIChannelImage(in.image("inputImage"), [w](float v, int k) {
        return v * (k == 0 ? w.r : k == 1 ? w.g : w.b);
    });
}

} // namespace

void CIRegisterColorFilters(CIFilterTable& table)
{
    table["CIColorControls"] = {{{"inputSaturation", 1.0}, {"inputBrightness", 0.0}, {"inputContrast", 1.0}},
                                colorControls};
    table["CIExposureAdjust"] = {{{"inputEV", 0.0}}, exposureAdjust};
    table["CIGammaAdjust"] = {{{"inputPower", 1.0}}, gammaAdjust};
    table["CIHueAdjust"] = {{{"inputAngle", 0.0}}, hueAdjust};
    table["CIWhitePointAdjust"] = {{{"inputColor", CIColor{1, 1, 1, 1}}}, whitePointAdjust};
}
