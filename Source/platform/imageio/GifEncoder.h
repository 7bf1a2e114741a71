#pragma once
// GIF through giflib: colour images are reduced to a palette by giflib's
// median-cut quantiser (255 colours plus a transparent index when alpha is
// asked, pixels below half alpha becoming transparent; 256 otherwise), grey
// images keep their 256 levels. GIF holds no resolution.

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodeGif(const EncodeRequest& request);
