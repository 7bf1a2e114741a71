#pragma once
// An image reduced by a whole factor, read a band of rows at a time, so that
// an image drawn on demand is not drawn whole for it: the cheap first step of
// a large filtered reduction (FilteredReduction).

#include "platform/quartz/CGImage.h"

// The image reduced by whole factors, across and down (each side rounded up),
// each pixel the mean of the factors' block of pixels it stands for (fewer
// along the right and bottom edges). For 8-bit grey and 32-bit images; null
// for others, for a factor below 1 and where the memory cannot be had.
QImage reducedPixels(const CGImage& image, QSize factors);
// By the same factor on each side.
inline QImage reducedPixels(const CGImage& image, int factor) { return reducedPixels(image, QSize(factor, factor)); }
