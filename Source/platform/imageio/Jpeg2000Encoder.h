#pragma once
// JPEG 2000 (JP2 file format) through OpenJPEG: lossless 5/3 wavelet, 1024-pixel
// tiles so memory stays bounded, code blocks encoded on all cores. The alpha
// component is left out when the picture is opaque. The file is written
// straight into the device (it seeks), its boxes by us (Jp2Boxes.h): the
// resolution in a capture-resolution box, the request's metadata in uuid boxes.

#include "platform/imageio/ImageEncoder.h"

class QIODevice;

// False when OpenJPEG or the device fails. The bytes are the same for any
// number of OpenJPEG threads (0: one per core).
bool writeJpeg2000(const EncodeRequest& request, QIODevice& device, int threads = 0);
