#pragma once
// PNG at zlib level 4 with adaptive row filters, the resolution in pHYs. A
// colour image is written as RGB when it is wholly opaque, even when alpha was
// asked for, and as RGBA (straight colour) when any pixel is translucent. The
// rows are deflated on all cores.

#include "platform/imageio/ImageEncoder.h"

#include <QIODevice>

// Written to the device with the request's metadata; the image data goes out
// as it is deflated instead of being held whole.
bool writePng(const EncodeRequest& request, QIODevice& device);

// The same file in memory, without metadata.
EncodedBytes encodePng(const EncodeRequest& request);
