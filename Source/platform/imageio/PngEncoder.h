#pragma once
// PNG at zlib level 4 with adaptive row filters, the resolution in pHYs.

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodePng(const EncodeRequest& request);
