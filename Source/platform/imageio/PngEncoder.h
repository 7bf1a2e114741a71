#pragma once
// PNG at zlib level 4 with adaptive row filters, the resolution in pHYs. A
// colour image is written as RGB when it is wholly opaque, even when alpha was
// asked for, and as RGBA (straight colour) when any pixel is translucent. The
// rows are deflated on all cores.

#include "platform/imageio/ImageEncoder.h"

#include <QIODevice>

EncodedBytes encodePng(const EncodeRequest& request);

// The same file written to the device with the request's metadata, the image
// data going out as it is deflated instead of being held whole.
bool writePng(const EncodeRequest& request, QIODevice& device);
