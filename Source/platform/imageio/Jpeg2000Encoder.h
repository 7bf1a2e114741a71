#pragma once
// JPEG 2000 (JP2 file format) through OpenJPEG: lossless 5/3 wavelet, 1024-pixel
// tiles so memory stays bounded, code blocks encoded on all cores. The
// resolution goes into a capture-resolution box inside the JP2 header.

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodeJpeg2000(const EncodeRequest& request);

