#pragma once
// Gain and offset from slider values: each colour channel c becomes
// c × (1 + (s1 − 50) / 50) + (s2 − 50) × 2 × 255 / 100, limited to 0 … alpha and
// cut toward zero. The slider middles (50, 50) change nothing. Alpha is kept.

#include "platform/quartz/CGTypes.h"

void DARKENBRIGHTENCTX_DARKENBRIGHTENFX(CGContext* context, float s1, float s2);
