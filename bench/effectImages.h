#pragma once
// The bundle's images the effects read (displace map, no-data picture,
// warning sign) and the default material for the shaded material and the
// sculpt look, for benches that run effects without the application's start-up.

#include "effects/kernels/shadermanager.h"
#include "effects/stack/FxImages.h"
#include "toolkit/EasyFile.h"

inline void loadEffectImages()
{
    setFxImages({EASYFILE_GETCGIMAGEFROMBUNDLE("QOR DISPLACE MASK", "png", ""),
                 EASYFILE_GETCGIMAGEFROMBUNDLE("nodata", "png", ""),
                 EASYFILE_GETCGIMAGEFROMBUNDLE("warning-1", "png", "")});
    U_SHADERMANAGER_GSHADERS = {EASYFILE_GETCGIMAGEFROMBUNDLE("Metallic", "png", "shaders")};
    U_SHADERMANAGER_GSHADERNAMES = {QStringLiteral("Metallic")};
}
