#pragma once
// The colour pickers' conversions between 16-bit RGB and cyan, magenta,
// yellow (each the complement of its channel), and hue, saturation and
// lightness (each 0 … 65535; hue 0 is red, a full turn is 65536).

#include "platform/core/MacTypes.h"

using SmallFract = UInt16;

struct HSLColor {
    SmallFract hue = 0;
    SmallFract saturation = 0;
    SmallFract lightness = 0;
    friend bool operator==(const HSLColor&, const HSLColor&) = default;
};

struct CMYColor {
    UInt16 cyan = 0;
    UInt16 magenta = 0;
    UInt16 yellow = 0;
    friend bool operator==(const CMYColor&, const CMYColor&) = default;
};

void RGB2CMY(const RGBColor& rColor, CMYColor& cColor);
void CMY2RGB(const CMYColor& cColor, RGBColor& rColor);
void RGB2HSL(const RGBColor& rColor, HSLColor& hColor);
void HSL2RGB(const HSLColor& hColor, RGBColor& rColor);
