/*
 * Scales every pixel's cyan, magenta and yellow by one factor taken from a key colour. The factor
 * is worked out once; each pixel then goes from RGB to CMY, is scaled and goes back.
 */
#include "effects/kernels/skinToneCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/carbon/ColorPicker.h"
#include "platform/quartz/CGContext.h"

#include <algorithm>

namespace {

// Limited to the component's range: wrapping would turn the darkest colours light.
UInt16 scaled(UInt16 component, float f) { return UInt16(std::min(component * f, 65535.0f)); }

} // namespace

void SKINTONECTX_SKINTONEFX(CGContext* context, float, float r, float g, float b)
{
    if (!fxFinite(r, g, b))
        return;
    // A component of 1 gives 255 * 256 = 65280, which still fits 16 bits.
    const RGBColor key{UInt16(int(255 * r) * 256), UInt16(int(255 * g) * 256), UInt16(int(255 * b) * 256)};
    CMYColor k;
    RGB2CMY(key, k);
    // Keeps the divisor from being zero: when magenta plus yellow is 0 or 1, magenta counts as 2
    // and the divisor is 2 or 3.
    const int km = k.magenta + k.yellow < 2 ? 2 : k.magenta;
    const float f = 5.0f * k.cyan / float(km + k.yellow);
    fxForEachPixel(context, [f](pixRec& p) {
        CMYColor cmy;
        RGB2CMY(RGBColor{UInt16(p.r * 256), UInt16(p.g * 256), UInt16(p.b * 256)}, cmy);
        cmy = {scaled(cmy.cyan, f), scaled(cmy.magenta, f), scaled(cmy.yellow, f)};
        RGBColor out;
        CMY2RGB(cmy, out);
        p.r = fxLevel(out.red / 256, p.a);
        p.g = fxLevel(out.green / 256, p.a);
        p.b = fxLevel(out.blue / 256, p.a);
    });
}
