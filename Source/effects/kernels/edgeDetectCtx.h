#pragma once
// The edge painting of the edge-detect and pencil effects.

#include "platform/quartz/CGTypes.h"

// Paints with the edge colour every pixel whose red, green and blue differ from
// its right and lower neighbours by more than t / 100 × 255 in sum (both
// neighbours as they were before painting); the others get the other colour
// when paintOthers is set and stay otherwise. With m above 0 each painted
// channel is then mixed back: trunc(new × (1 − m / 100) + old × m / 100).
// Colours are 0 to 1, cut to bytes and painted under the pixel's alpha, which
// is kept. Nothing for nil or a bitmap not of 32 bits.
void EDGEDETECTCTX_EDGEDETECTFX(CGContext* context, bool paintOthers, double t, double m, double edgeRed,
                                double edgeGreen, double edgeBlue, double otherRed, double otherGreen,
                                double otherBlue);
