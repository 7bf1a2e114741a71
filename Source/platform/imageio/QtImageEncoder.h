#pragma once
// JPEG, PNG, TIFF and BMP through Qt's image writers, with the resolution stored in
// the format's own fields (JFIF density, pHYs, X/YResolution). JPEG is written
// at Qt's default quality (75) and never carries alpha.

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodeJpeg(const EncodeRequest& request);
EncodedBytes encodePng(const EncodeRequest& request);
EncodedBytes encodeTiff(const EncodeRequest& request);
EncodedBytes encodeBmp(const EncodeRequest& request);
