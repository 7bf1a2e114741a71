#pragma once
// The built-in pictures the effects draw with. The application loads them at
// start-up with its other built-in images and hands them down here; each is
// null until then.

#include "platform/quartz/CGImage.h"

struct FxImages {
    // The displace effect's default map.
    CGImageRef displaceMap;
    // Shown where there is nothing to show yet (the histogram before its first run).
    CGImageRef noData;
    // The sign of a size-dependent effect.
    CGImageRef warningSign;
};

void setFxImages(const FxImages& images);
const FxImages& fxImages();
