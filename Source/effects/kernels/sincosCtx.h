#pragma once
// Sine tone mappings on pixels whose average level lies in a band (lo to hi
// percent of 255). Nothing for nil or a bitmap that is not 32-bit; alpha is kept.

#include "platform/quartz/CGTypes.h"

// Grey: inside the band v = 255 |sin(π a/100 (b/100 + v/255))|, v the average;
// every pixel becomes its grey trunc(v).
void SINCOSCTX_SINBRTFX(CGContext* context, float a, float b, float lo, float hi);
// Inside the band each channel c becomes trunc(255 |sin(π a/100 (p/100 + c/255))|)
// with its phase p; other pixels stay.
void SINCOSCTX_SINCOLORFX(CGContext* context, float a, float pr, float pg, float pb, float lo, float hi);
