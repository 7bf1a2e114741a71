#pragma once
// The byte rules shared by the own pixel kernels (the walk is fxForEachPixel).
// Their counters are 32-bit, so bitmaps over 32767 pixels a side are done whole.

#include "effects/kernels/fxUtils.h"

#include <algorithm>

// A kernel walks only 32-bit working bitmaps.
inline bool fxIsPixelBitmap(CGContext* context) { return context && CGBitmapContextGetBitsPerPixel(context) == 32; }

// A computed colour level stored under a premultiplied alpha: cut toward zero
// and limited to 0 … alpha (255 for an opaque pixel), so the byte stays valid.
inline unsigned char fxLevel(double value, unsigned char alpha)
{
    return static_cast<unsigned char>(value > 0 ? std::min(value, double(alpha)) : 0);
}

// A plain colour byte painted into a pixel of the given alpha, premultiplied.
inline unsigned char fxPremultiplied(unsigned char colour, unsigned char alpha)
{
    return static_cast<unsigned char>((colour * alpha + 127) / 255);
}

// A plain colour's red, green and blue painted into a pixel of the given alpha,
// which the result takes.
inline pixRec fxUnderAlpha(const pixRec& colour, unsigned char alpha)
{
    pixRec painted{};
    painted.r = fxPremultiplied(colour.r, alpha), painted.g = fxPremultiplied(colour.g, alpha);
    painted.b = fxPremultiplied(colour.b, alpha), painted.a = alpha;
    return painted;
}
