#pragma once
// The working space: device colours are taken as sRGB-encoded and filters run
// on linear values with the same primaries. Encoded switches to running on the
// device values themselves, for comparing the two looks.

#include "platform/coreimage/CIImage.h"

#include <QImage>

enum class CIWorkingSpace { Linear, Encoded };
inline constexpr CIWorkingSpace kCIWorkingSpace = CIWorkingSpace::Linear;

// One encoded component (0 … 1) to the working space, and back.
float CIDecodeComponent(float encoded);
float CIEncodeComponent(float linear);
// An unpremultiplied colour as a premultiplied working pixel.
CIPixel CIPixelFromColor(const CIColor& color);

// A premultiplied ARGB32 or 8-bit grey QImage as working pixels; row 0 of the
// QImage is the top row (y = height − 1).
CIBitmap CIBitmapFromQImage(const QImage& image);
// One working pixel as a premultiplied 0xAARRGGBB device word: unpremultiplied,
// clamped to 0 … 1, encoded, premultiplied again and rounded.
QRgb CIDevicePixel(const CIPixel& pixel);
// Rec. 709 weights on the unpremultiplied components.
float CILuminance(const CIPixel& pixel);
