#include "effects/kernels/hslCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/carbon/ColorPicker.h"
#include "platform/quartz/CGContext.h"

#include <algorithm>
#include <cmath>

namespace {

// Held to 0 … 65535 before the conversion: a negative or huge factor lies beyond the fraction's range.
SmallFract scaled(SmallFract value, float factor)
{
    return SmallFract(std::clamp(std::trunc(double(value) * factor), 0.0, 65535.0));
}

} // namespace

void HSLCTX_HSLFX(CGContext* context, float hue, float saturation, float lightness)
{
    HSLCTX_APPLYHSLFX(context, hue + 50, 2 * saturation, 2 * lightness);
}

void HSLCTX_APPLYHSLFX(CGContext* context, float hue, float saturation, float lightness)
{
    if (!fxFinite(hue, saturation, lightness))
        return;
    const float fh = hue / 100, fs = saturation / 100, fl = lightness / 100;
    fxForEachPixel(context, [fh, fs, fl](pixRec& px) {
        HSLColor hsl;
        RGB2HSL(RGBColor{UInt16(px.r * 256), UInt16(px.g * 256), UInt16(px.b * 256)}, hsl);
        // Turned round the circle as a float first, so that a huge turn still fits the integer.
        const double turned = std::fmod(hsl.hue + double(fh) * 65535, 65536);
        hsl.hue = SmallFract(std::int64_t(std::trunc(turned)) & 0xFFFF);
        hsl.saturation = scaled(hsl.saturation, fs);
        hsl.lightness = scaled(hsl.lightness, fl);
        RGBColor rgb;
        HSL2RGB(hsl, rgb);
        // Lightness above 1 may lift a colour byte past a translucent pixel's alpha.
        px.r = fxLevel(rgb.red / 256, px.a), px.g = fxLevel(rgb.green / 256, px.a),
        px.b = fxLevel(rgb.blue / 256, px.a);
    });
}
