#pragma once
// Histograms of a working bitmap: the counts of each red, green, blue and
// brightness level, and their drawing as filled curves.

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"

#include <array>

using histArray = std::array<UInt32, 256>;

struct THistogram {
    histArray red{}, green{}, blue{}, brt{};
    UInt32 maxRed = 0, maxGreen = 0, maxBlue = 0, maxBrt = 0;
    UInt32 total = 0;
    UInt32 maxAll = 0;
};
static_assert(sizeof(THistogram) == 4120);

// The levels as the bitmap stores them (premultiplied); brightness is
// (r + g + b) / 3. Empty for nil or a bitmap that is not 32 bits per pixel.
THistogram HISTOGRAMCTX_CREATEHISTOGRAM(CGContext* context);

// The counts as a closed curve over the context's width, a count of scaleMax
// reaching a third of its height (0 draws everything at the bottom). With gaps,
// an empty inner bin takes the mean of its neighbours. Filled when fill is set,
// else stroked when stroke is set.
void HISTOGRAMCTX_CREATEHISTOGRAMCURVEINCONTEXT(CGContext* context, const histArray& counts, UInt32 scaleMax, float red,
                                                float green, float blue, float alpha, bool fill, bool stroke,
                                                bool gaps);

// The chosen curves, half transparent, scaled to the mean count, on a
// transparent field; nil below 1 pixel or when no bitmap can be had.
CGImageRef HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(const THistogram& histogram, SInt32 width, SInt32 height, bool showRed,
                                             bool showGreen, bool showBlue, bool showBrt);
