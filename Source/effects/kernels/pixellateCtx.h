#pragma once
// The block pixellate: rectangular blocks replaced by their average colour.

#include "platform/quartz/CGTypes.h"

// Blocks of trunc(W / 10 × w / 100) by trunc(H / 10 × h / 100) pixels (at least
// 1), tiled from the top-left, cut off at the right and bottom. Without a mix
// (k of 0 or below) each pixel becomes its block's average red, green and blue,
// opaque; with one, each channel becomes trunc(pixel × k / 100 + average ×
// (1 − k / 100)) under the pixel's own alpha. Nothing for nil or a bitmap not of 32 bits.
void PIXELLATECTX_PIXELLATEFX(CGContext* context, float w, float h, float k);
