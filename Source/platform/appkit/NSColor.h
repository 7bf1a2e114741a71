#pragma once
// A colour object of the interface: device RGB with alpha, components 0 to 1,
// immutable. It archives itself as "NSColor" (colour space 2, device RGB, and
// the components as the text "r g b a" under "NSRGB").

#include "platform/foundation/NSCoding.h"
#include "platform/quartz/CGColor.h"

#include <memory>

class NSColor;
using NSColorRef = std::shared_ptr<NSColor>;

class NSColor final : public NSCoding {
public:
    // Components outside 0 to 1 are limited to it.
    static NSColorRef colorWithDeviceRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    // The factory the unarchiver calls for "NSColor": RGB, grey ("NSWhite") and
    // CMYK ("NSCMYK") colours become device RGB. Fails the coding for other
    // colour spaces and for components that are missing or not numbers.
    static NSCodingRef initWithCoder(const KeyedCoder& coder);

    CGFloat redComponent() const { return color_.red; }
    CGFloat greenComponent() const { return color_.green; }
    CGFloat blueComponent() const { return color_.blue; }
    CGFloat alphaComponent() const { return color_.alpha; }
    QColor toQColor() const { return color_.toQColor(); }
    bool operator==(const NSColor& other) const;

    QString archiveClassName() const override { return QStringLiteral("NSColor"); }
    void encodeWithCoder(KeyedCoder& coder) const override;

private:
    explicit NSColor(const CGColor& color) : color_(color) {}
    CGColor color_;
};
