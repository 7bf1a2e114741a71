#pragma once
// BMP through Qt's image writer, with the resolution stored in the format's
// own fields.

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodeBmp(const EncodeRequest& request);

// One image through Qt's writer for `format`; a compression of -1 keeps the
// writer's default.
EncodedBytes encodeWithQImageWriter(const EncodeRequest& request, const QByteArray& format, bool withAlpha,
                                    int compression = -1);
