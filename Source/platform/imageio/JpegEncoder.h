#pragma once
// JPEG through libjpeg-turbo from the 32-bit or grey rows themselves, written
// byte for byte as Qt's JPEG writer wrote it: quality 75, baseline Huffman
// tables, 4:2:0 colour, the resolution as JFIF density, no alpha.

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodeJpeg(const EncodeRequest& request);
