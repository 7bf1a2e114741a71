#pragma once
// Hue, saturation and lightness through the colour pickers' 16-bit conversions.
// Nothing for nil or a bitmap that is not 32-bit; alpha is kept.

#include "platform/quartz/CGTypes.h"

// From the sliders (0 to 100, 50 each is neutral): hue turned by (hue + 50) %
// of a turn, saturation and lightness scaled by 0 to 2.
void HSLCTX_HSLFX(CGContext* context, float hue, float saturation, float lightness);
// Hue turned by hue % of a turn; saturation and lightness scaled by their percent.
void HSLCTX_APPLYHSLFX(CGContext* context, float hue, float saturation, float lightness);
