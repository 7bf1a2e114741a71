#pragma once
// TIFF and BMP through Qt's image writers, with the resolution stored in the
// format's own fields (X/YResolution).

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodeTiff(const EncodeRequest& request);
EncodedBytes encodeBmp(const EncodeRequest& request);

// One image through Qt's writer for `format`; a compression of -1 keeps the
// writer's default.
EncodedBytes encodeWithQImageWriter(const EncodeRequest& request, const QByteArray& format, bool withAlpha,
                                    int compression = -1);
