/*
 * Splits the picture into two colours at a grey threshold, blending each pixel with its target in
 * place and independently of its neighbours.
 */
#include "effects/kernels/hardContrastCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

namespace {

pixRec colourBytes(float r, float g, float b)
{
    // Components are cut toward zero, so 0.5 becomes 127.
    pixRec colour{};
    colour.r = static_cast<unsigned char>(255 * r), colour.g = static_cast<unsigned char>(255 * g);
    colour.b = static_cast<unsigned char>(255 * b), colour.a = 255;
    return colour;
}

} // namespace

void HARDCONTRASTCTX_HARDCONTRASTFX(CGContext* context, float t, float k, float lightR, float lightG, float lightB,
                                    float darkR, float darkG, float darkB)
{
    if (!fxFinite(t, k, lightR, lightG, lightB, darkR, darkG, darkB))
        return;
    // At t 50 this is 127.5, so grey 127 goes dark and 128 goes light.
    const float threshold = t / 100 * 255;
    // The share of the new colour: k 0 replaces the pixel's colour fully, k 100 leaves it.
    const double w = 1 - double(k) / 100;
    const pixRec light = colourBytes(lightR, lightG, lightB), dark = colourBytes(darkR, darkG, darkB);
    fxForEachPixel(context, [&](pixRec& p) {
        const int grey = (p.r + p.g + p.b) / 3;
        // A translucent pixel moves toward the colour painted under its own alpha.
        const pixRec target = fxUnderAlpha(grey <= threshold ? dark : light, p.a);
        // With k 25, a target of 200 over an old 100 in an opaque pixel gives 150 + 25 = 175.
        p.r = fxLevel(target.r * w + p.r * (1 - w), p.a);
        p.g = fxLevel(target.g * w + p.g * (1 - w), p.a);
        p.b = fxLevel(target.b * w + p.b * (1 - w), p.a);
    });
}
