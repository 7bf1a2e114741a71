/*
 * Draws the mask of each blend type and, for the perspective and the page curl, reshapes the
 * picture too. Plain fills, the invisible frame and both reshaping blends go through drawMask,
 * which prepares the context and ends with postProcess; the three ramps pass their sliders to the
 * mask generators and call postProcess themselves. Mask and picture share projectPerspective or
 * curlOf, so the same sliders move both alike.
 */
#include "overlays/UBlendObjects.h"

#include "effects/kernels/UMaskGenerators.h"
#include "overlays/kernels/pageCurlCtx.h"
#include "overlays/kernels/perspectiveProjectCtx.h"
#include "toolkit/CGcommonprocs.h"

#include <cmath>
#include <numbers>

namespace {

CGRect wholeOf(CGContext* context)
{
    return CGRectMake(0, 0, CGFloat(CGBitmapContextGetWidth(context)), CGFloat(CGBitmapContextGetHeight(context)));
}

// The mask cleared and filled with grey, then whatever more the type draws, in a
// saved state; postProcess follows in every case.
template <typename More>
void drawMask(TBlendGeneric& blend, CGContext* context, CGFloat grey, More more)
{
    CGContextSaveGState(context);
    CGContextClearRect(context, wholeOf(context));
    CGContextSetGrayFillColor(context, grey, 1);
    CGContextFillRect(context, wholeOf(context));
    // This runs inside the saved state, so a fill colour set by the type does not outlast its
    // mask.
    more(wholeOf(context));
    CGContextRestoreGState(context);
    blend.postProcess(context);
}

void fillMask(TBlendGeneric& blend, CGContext* context, CGFloat grey)
{
    drawMask(blend, context, grey, [](CGRect) {});
}

// The corners of the quadrilateral for the blend's sliders, in the context's pixels.
void projectPerspective(const TBlendGeneric& b, CGContext* context)
{
    if (!context)
        return;
    const float hw = float(CGBitmapContextGetWidth(context)) / 2, hh = float(CGBitmapContextGetHeight(context)) / 2;
    // Both shifts are zero at 50 and reach a quarter of the half size at 0 or 100: with a width of
    // 800, s5 = 100 gives k = 50 / 200 · 400 = 100 pixels.
    const float k = (b.s5 - 50) / 200 * hw, m = (b.s6 - 50) / 200 * hh;
    // Corners run clockwise from the top left, with y up. Each edge is centred on the middle
    // before the shift, so s1 = 50 at width 800 spans x from 200 to 600.
    PERSPECTIVEPROJECTCTX_PERSPECTIVEPROJECTFX(
        context, hw - hw * b.s1 / 100 + k, hh + hh * b.s3 / 100 + m, hw + hw * b.s1 / 100 + k, hh + hh * b.s4 / 100 - m,
        hw + hw * b.s2 / 100 - k, hh - hh * b.s4 / 100 - m, hw - hw * b.s2 / 100 - k, hh - hh * b.s3 / 100 + m);
}

// A pane of one colour for the curl, which repeats it across its page: one
// pixel stands for a full-size pane without its memory.
CGImageRef pane(float red, float green, float blue, float alpha)
{
    return CGCOMMONPROCS_CREATESOLIDRGBCOLORIMAGE(CGRectMake(0, 0, 1, 1), red, green, blue, alpha);
}

CGImageRef curlOf(const TBlendGeneric& b, const CGImageRef& image, const CGImageRef& target, const CGImageRef& backside,
                  const CGImageRef& shading, CGRect rect)
{
    return PAGECURLCTX_CREATEPAGECURLPROJECTION(image, target, backside, shading, rect, b.s1, b.s2, b.s3);
}

} // namespace

void TBlendOpaque::applyBlendToContext(CGContext* context) { fillMask(*this, context, 1); }

// A transparency of 25 gives grey 0.75.
void TBlendFixedAlpha::applyBlendToContext(CGContext* context) { fillMask(*this, context, 1 - s1 / 100); }

void TBlendDirectional::applyBlendToContext(CGContext* context)
{
    UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(context, false, s1, s2, s3, s4, s5, s6);
    postProcess(context);
}

void TBlendDualDirectional::applyBlendToContext(CGContext* context)
{
    UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(context, false, s1, s2, s3, s4, s5, s6);
    postProcess(context);
}

void TBlendOvalGradient::applyBlendToContext(CGContext* context)
{
    UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(context, false, s1, s2, s3, s4, s5, s6, s7, s8);
    postProcess(context);
}

void TBlendPerspectiveProject::applyBlendToContext(CGContext* context)
{
    // The white fill has to come first, because it is the picture that the projection then bends.
    drawMask(*this, context, 1, [&](CGRect) { projectPerspective(*this, context); });
}

void TBlendPerspectiveProject::applyImageTransformationForBlend(CGContext* context)
{
    // Projects what the context already holds, so nothing may be cleared before it.
    projectPerspective(*this, context);
    postProcess(context);
}

void TBlendPageCurl::applyBlendToContext(CGContext* context)
{
    drawMask(*this, context, 1, [&](CGRect whole) {
        // White front, back and shading keep the whole page white, and the black target shows only
        // where the page has left.
        const CGImageRef white = pane(1, 1, 1, 1), black = pane(0, 0, 0, 1);
        const CGImageRef curl = curlOf(*this, white, black, white, white, whole);
        CGContextDrawImage(context, whole, curl);
    });
}

void TBlendPageCurl::applyImageTransformationForBlend(CGContext* context)
{
    const OverlayRGB shade = overlayRGB(color1);
    const CGRect whole = wholeOf(context);
    // Taken before the clear below, since the curl needs the picture as both the page's front and
    // its back.
    const CGImageRef snapshot = CGBitmapContextCreateImage(context);
    // The transparent target lets the white fill show where the page has gone; the mask uses a
    // black target there.
    const CGImageRef transparent = pane(0, 0, 0, 0), shading = pane(shade.red, shade.green, shade.blue, s4 / 100);
    const CGImageRef curl = curlOf(*this, snapshot, transparent, snapshot, shading, whole);
    CGContextSaveGState(context);
    CGContextClearRect(context, whole);
    CGContextSetGrayFillColor(context, 1, 1);
    CGContextFillRect(context, whole);
    CGContextDrawImage(context, whole, curl);
    CGContextRestoreGState(context);
    postProcess(context);
}

void TBlendInvisibleFrame::applyBlendToContext(CGContext* context)
{
    drawMask(*this, context, 1, [&](CGRect whole) {
        const CGFloat w = whole.size.width, h = whole.size.height;
        // Dividing by 2√2 turns a square's diagonal into half its side, so s1 = 100 makes strips a
        // quarter of the side wide; s1 = 10 on 1000 × 1000 gives 25 pixels.
        const auto b = CGFloat(std::hypot(double(w), double(h)) / (2 * std::numbers::sqrt2) * s1 / 200);
        CGContextSetGrayFillColor(context, 1 - s2 / 100, 1);
        // The strips overlap in the corners, which leaves no darker patches because the grey is
        // filled at full opacity.
        for (const CGRect strip :
             {CGRectMake(0, 0, w, b), CGRectMake(0, h - b, w, b), CGRectMake(0, 0, b, h), CGRectMake(w - b, 0, b, h)})
            CGContextFillRect(context, strip);
    });
}
