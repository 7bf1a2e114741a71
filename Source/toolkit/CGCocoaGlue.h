#pragma once
// Working bitmaps and rectangle arithmetic in Quartz coordinates (y up).

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"

// The working bitmap: premultiplied ARGB, rows of exactly 4 × width bytes, sized
// by the rect (each side raised to 1, then truncated); the origin is ignored and
// the memory is always the context's own. Nil when it cannot be made.
CGContextRef CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRect rect, bool platformMemory);

// An 8-bit grey bitmap of the rect's truncated size (nil below 1 pixel). With
// platformMemory its rows may be padded; without, the context draws into a
// zero-filled buffer of exactly width bytes per row that it owns and frees.
CGContextRef CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRect rect, bool platformMemory);
