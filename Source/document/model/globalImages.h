#pragma once
// The five built-in images, loaded once at start-up from the PNG resources
// "qor logo full", "warning-1", "nodata", "samplelogo" and "QOR DISPLACE MASK".
// A missing resource leaves its image null. The effects get theirs handed down
// (effects/stack/FxImages.h).

#include "platform/quartz/CGImage.h"

extern CGImageRef U_GLOBALIMAGES_GQORLOGO;
extern CGImageRef U_GLOBALIMAGES_GWARNINGSIGN;
extern CGImageRef U_GLOBALIMAGES_GNODATA;
extern CGImageRef U_GLOBALIMAGES_GDEFAULTLOGO;
extern CGImageRef U_GLOBALIMAGES_GDEFAULTDISPLACEMAP;

void GLOBALIMAGES_INITGLOBALIMAGES();
