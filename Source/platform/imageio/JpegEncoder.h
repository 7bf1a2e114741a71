#pragma once
// JPEG through libjpeg-turbo from the 32-bit or grey rows themselves, as Qt's
// JPEG writer wrote it: quality 75, baseline Huffman tables, 4:2:0 colour, the
// resolution as JFIF density, no alpha. A small picture comes out byte for
// byte the same; a large one is written in strips on all cores, joined by
// restart markers, and reads back pixel for pixel the same.

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodeJpeg(const EncodeRequest& request);
