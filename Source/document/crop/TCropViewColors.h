#pragma once
// The crop view's colour schemes: the background behind the picture, the
// shading outside the crop and the crop lines. A scheme without shading or
// line colours leaves the context's own.

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGColor.h"

#include <optional>

struct CropViewColors {
    CGColor background;
    std::optional<CGColor> shading;
    std::optional<CGColor> lines;
};

// 0 white, 1 black, 2 grey with red shading; any other scheme grey alone.
CropViewColors cropViewColors(SInt32 scheme);

// The grey of the empty view and of the schemes beyond 1.
inline constexpr CGColor kCropViewGrey{83.0 / 255, 83.0 / 255, 83.0 / 255, 1};
