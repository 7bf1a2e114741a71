#pragma once
// JPEG, TIFF and BMP through Qt's image writers, with the resolution stored in
// the format's own fields (JFIF density, X/YResolution). JPEG is written
// at Qt's default quality (75) and never carries alpha.

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodeJpeg(const EncodeRequest& request);
EncodedBytes encodeTiff(const EncodeRequest& request);
EncodedBytes encodeBmp(const EncodeRequest& request);

// One image through Qt's writer for `format`; a compression of -1 keeps the
// writer's default.
EncodedBytes encodeWithQImageWriter(const EncodeRequest& request, const QByteArray& format, bool withAlpha,
                                    int compression = -1);
