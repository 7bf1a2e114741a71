#pragma once
// Tone curves: 256-entry tables built from slider percentages (0 to 100), applied
// to a working bitmap per channel or through a grey, and drawn as a curve.
// Percentages outside 0 to 100 give unspecified curves but never reach outside
// the table.

#include "effects/kernels/fxUtils.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"

// Linear stretch: black point p1 × p2 / 100, white point p3 + (255 − p3) × p4 / 100.
TColorArray MATRIXCTX_CREATECAPPEDMATRIX(float p1, float p2, float p3, float p4);
// Sine ramp (brightens) over the levels p3 to p4 percent, phase p2, frequency p1; identity outside.
TColorArray MATRIXCTX_CREATEUPPERSINMATRIX(float p1, float p2, float p3, float p4);
// One-minus-cosine ramp (darkens), parameters as for the upper sine; identity outside.
TColorArray MATRIXCTX_CREATELOWERSINMATRIX(float p1, float p2, float p3, float p4);
// Sine up to a knee at (p1, p2) percent of the middle half, one-minus-cosine after it.
TColorArray MATRIXCTX_CREATEWIDESMATRIX(float p1, float p2);
// The S curve: one-minus-cosine up to the knee, sine after it.
TColorArray MATRIXCTX_CREATETALLSMATRIX(float p1, float p2);
// Flat at p2 up to p1 of the lower half, straight ramp, flat at p4 from p3 of the upper half.
TColorArray MATRIXCTX_CREATELINARMATRIX(float p1, float p2, float p3, float p4);

// Each colour byte replaced through its channel's table; alpha is kept and no
// byte ends above it. Nothing for nil or a bitmap that is not 32 bits per pixel.
void MATRIXCTX_MATRIXFX(CGContext* context, TColorArray red, TColorArray green, TColorArray blue);
// Red, green and blue all become table[(2r + g) / 3]; otherwise as MATRIXCTX_MATRIXFX.
void MATRIXCTX_MATRIXBRTFX(CGContext* context, TColorArray table);

// Strokes the table as a curve across the context in the colour, level 0 at the bottom.
void MATRIXCTX_CREATEMATRIXCURVEINCONTEXT(CGContext* context, const TColorArray& table, float red, float green,
                                          float blue, float alpha);
// The curve in red over the white diagonal and frame on a transparent field;
// nil below 1 pixel or when no bitmap can be had.
CGImageRef MATRIXCTX_CREATEMATRIXIMAGE(const TColorArray& table, SInt32 width, SInt32 height);
