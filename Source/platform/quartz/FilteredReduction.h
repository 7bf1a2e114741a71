#pragma once
// An image made smaller with a low-pass filter, so that detail finer than the
// smaller size can hold is averaged away rather than folding back as false
// patterns (moiré, rings, jagged slanted edges), as point sampling would.
//
// A box reduction by a whole factor on each side (ReducedPixels) takes the
// bulk of a large reduction cheaply; a separable Lanczos-3, widened by the
// scale, does the rest. The box leaves the Lanczos at least half of the reduction: a box's
// response only falls to zero at its own frequency, so detail just below that
// would fold back almost whole if the box did it all.
//
// Rows are read a band at a time, so that an image drawn on demand is never
// drawn whole; the bands run on the pixel pool and give what one serial run gives.

#include "platform/quartz/CGImage.h"

// Writes the image, reduced to out's size, over every pixel of out. Out has
// the image's format, 8-bit grey or 32-bit premultiplied (no colour comes out
// above its alpha), and neither side larger than the image's. Samples are
// taken at the centres of out's pixels spread over the whole image; the
// image's edges are not extended, the filter's weights there are those inside.
// False, and out untouched, for other formats and sizes; false, and out partly
// written, where the memory cannot be had.
bool reduceFiltered(const CGImage& image, QImage& out);
// The same into a new image of that size; null where reduceFiltered fails.
QImage filteredReduction(const CGImage& image, QSize size);
