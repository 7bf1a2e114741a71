#pragma once
// Colour spaces and colours, shared immutable handles. Only the device spaces
// exist here, device RGB and device grey, and the coloured pattern space (CGPattern.h).

#include "platform/quartz/CGGeometry.h"

#include <QColor>

#include <memory>

enum class CGColorSpaceModel { Monochrome, RGB, Pattern };

struct CGColorSpace {
    CGColorSpaceModel model = CGColorSpaceModel::RGB;
};
using CGColorSpaceRef = std::shared_ptr<const CGColorSpace>;

inline CGColorSpaceRef CGColorSpaceCreateDeviceRGB()
{
    return std::make_shared<const CGColorSpace>(CGColorSpace{CGColorSpaceModel::RGB});
}
inline CGColorSpaceRef CGColorSpaceCreateDeviceGray()
{
    return std::make_shared<const CGColorSpace>(CGColorSpace{CGColorSpaceModel::Monochrome});
}
inline void CGColorSpaceRelease(CGColorSpaceRef& space) { space.reset(); }

// Components are 0 to 1: red, green, blue, alpha (a grey colour has red = green = blue).
struct CGColor {
    CGFloat red = 0, green = 0, blue = 0, alpha = 1;
    QColor toQColor() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)); }
};
using CGColorRef = std::shared_ptr<const CGColor>;

// components holds the space's colour components followed by alpha; nil for a nil space.
CGColorRef CGColorCreate(const CGColorSpaceRef& space, const CGFloat* components);
inline CGColorRef CGColorCreateGenericRGB(CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    return std::make_shared<const CGColor>(CGColor{r, g, b, a});
}
inline void CGColorRelease(CGColorRef& color) { color.reset(); }
