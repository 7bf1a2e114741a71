#pragma once
// TIFF through libtiff, uncompressed: RGB, or RGBA with unassociated alpha
// when alpha is asked for and some pixel is translucent; grey stays grey. The
// resolution goes in X/YResolution. The request's metadata goes in as tags as
// the file is written: the Exif and GPS directories, IPTC and XMP.

// The file is written straight into the device, from its start (it seeks):
// a file destination needs no copy of it in memory.

#include "platform/imageio/ImageEncoder.h"

class QIODevice;

// False when libtiff or the device fails.
bool writeTiff(const EncodeRequest& request, QIODevice& device);
