#pragma once
// Mirrored copies of an image, of the same pixel size and kind (colour or
// grey, with or without alpha). Nil for nil, or when the copy cannot be made.

#include "platform/quartz/CGImage.h"

CGImageRef CGMIRROR_CGCREATEHMIRRORIMAGE(const CGImageRef& image); // left to right
CGImageRef CGMIRROR_CGCREATEVMIRRORIMAGE(const CGImageRef& image); // top to bottom
