#pragma once
// The alpha channel of an image as a mask: an 8-bit grey image of the same
// size, 255 where the image is opaque, 0 where it is transparent.

#include "platform/quartz/CGImage.h"

// True for premultiplied or plain alpha, first or last; false for none,
// none-skip and alpha-only.
bool COALPHAOPS_IMAGEHASALPHA(const CGImageRef& image);
// Nil for nil, for an image without alpha, or when the mask cannot be made.
CGImageRef COALPHAOPS_COPYALPHAMASKFROMIMAGE(const CGImageRef& image);
