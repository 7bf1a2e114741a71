#pragma once
// The working space: device colours are taken as sRGB-encoded and filters run
// on linear values with the same primaries. Encoded switches to running on the
// device values themselves, for comparing the two looks.
//
// The conversions of whole rows go through tables (every 8-bit level under
// every alpha into the working space; the levels' thresholds back out of it),
// so that they cost no power function per pixel.

#include "platform/coreimage/CIImage.h"

#include <QImage>

#include <array>

enum class CIWorkingSpace { Linear, Encoded };
inline constexpr CIWorkingSpace kCIWorkingSpace = CIWorkingSpace::Linear;

// One encoded component (0 … 1) to the working space, and back.
float CIDecodeComponent(float encoded);
float CIEncodeComponent(float linear);
// An unpremultiplied colour as a premultiplied working pixel.
CIPixel CIPixelFromColor(const CIColor& color);

// The working value of an opaque pixel's 8-bit level.
float CIDecodedLevel(int level);
// A premultiplied 0xAARRGGBB device word as a working pixel.
CIPixel CIWorkingPixel(QRgb word);
// Row conversions: count device words (or 8-bit greys, read as opaque) into working pixels.
void CIDecodeRow(const QRgb* in, CIPixel* out, int count);
void CIDecodeGreyRow(const uchar* in, CIPixel* out, int count);

// A premultiplied ARGB32 or 8-bit grey QImage as working pixels; row 0 of the
// QImage is the top row (y = height − 1).
CIBitmap CIBitmapFromQImage(const QImage& image);
// One working pixel as a premultiplied 0xAARRGGBB device word: unpremultiplied,
// clamped to 0 … 1, encoded, premultiplied again and rounded.
QRgb CIDevicePixel(const CIPixel& pixel);
// A row of working pixels as device words, each as CIDevicePixel gives it.
void CIEncodeRow(const CIPixel* in, QRgb* out, int count);
// count device words through a colour matrix in the working space into device
// words: CIDecodeRow, CIApplyColorMatrix and CIEncodeRow one pixel at a time,
// with nothing kept in memory between them.
void CIMatrixRow(const QRgb* in, QRgb* out, int count, const CIColorMatrix& m);
// The 8-bit level of an opaque component's working value (clamped to 0 … 1 first).
int CIDeviceLevel(float linear);
// Rec. 709 weights on the unpremultiplied components.
float CILuminance(const CIPixel& pixel);
inline constexpr std::array<float, 3> kCILuminanceWeights{0.2125f, 0.7154f, 0.0721f};
