#pragma once
// Gradient mapping: each pixel's brightness through a 256-entry colour table
// interpolated between a few colour stops, with a share held solid at each stop.

#include "effects/kernels/fxUtils.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGTypes.h"

#include <array>

// Colour stops, the first n of them used; only red, green and blue count.
using PixRecArray = std::array<pixRec, 10>;

// The gradient's colour at index (0 to 255, of 256) through the first n stops:
// dissolve / 2 of each segment at each end holds the stop's colour, the rest
// ramps linearly, cut toward zero. The grey (index, index, index) below 2
// stops. Alpha is 255. An index beyond 0 … 255 is held to it, n to at most 10.
pixRec RAINBOWCTX_INDEX2COLORDISSOLVE(SInt16 index, const PixRecArray& palette, SInt16 n, double dissolve);

// Every pixel takes its grey's entry of a gradient, under its own alpha. Photo
// paper: black to white, dissolve s / 100. The others: six stops, dissolve
// 1 − s1 / 100, the grey raised by trunc(s2 / 100 × 0.125 × 255) up to 255.
// Nothing for nil or a bitmap not of 32 bits.
void RAINBOWCTX_PHOTOPAPERFX(CGContext* context, double s);
void RAINBOWCTX_QUICKSILVERFX(CGContext* context, double s1, double s2);
void RAINBOWCTX_QUICKGOLDFX(CGContext* context, double s1, double s2);
void RAINBOWCTX_FUNKYFX(CGContext* context, double s1, double s2);
