#pragma once
// The page-curl blend's transition: a page curling away from its picture.

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"

// The page-curl transition from image to target drawn over the context's
// pixels: the page rolls up towards angle (radians, counter-clockwise from +x)
// round a cylinder of radius pixels (at least 0.01), showing backside washed by
// the shading image on its back; time 0 shows image, time 1 target. An image
// smaller than the context is repeated across it (one pixel fills it with its
// colour). Nothing for nil.
void PAGECURLCTX_PAGECURLFX(CGContext* context, const CGImageRef& image, const CGImageRef& target,
                            const CGImageRef& backside, const CGImageRef& shading, float time, float angle,
                            float radius);

// A new image of the rectangle's size holding the transition at curl percent
// of its time, turned to direction percent of −π … π, with a radius of radius
// percent of the rectangle's diagonal. Nil when the rectangle is narrower or
// lower than 1 pixel or no context can be had.
CGImageRef PAGECURLCTX_CREATEPAGECURLPROJECTION(const CGImageRef& image, const CGImageRef& target,
                                                const CGImageRef& backside, const CGImageRef& shading, CGRect rect,
                                                float curl, float direction, float radius);
