/*
 * Renders the Core Image page-curl transition into a bitmap. The projection function allocates a
 * context, turns percentages into time, radians and pixels, has PAGECURLCTX_PAGECURLFX draw into
 * it and hands back the result as an image. The drawing step feeds four images to the filter and
 * passes its output through coveringByOpacity, so transparent parts leave the context's pixels as
 * they were.
 */
#include "overlays/kernels/pageCurlCtx.h"

#include "platform/coreimage/CIContext.h"
#include "platform/coreimage/CIFilter.h"
#include "toolkit/CGCocoaGlue.h"

#include <cmath>
#include <new>
#include <numbers>

namespace {

// The image drawn over the bitmap's pixels rather than in their place: each
// pixel covers as much as it is opaque.
CIImageRef coveringByOpacity(const CIImageRef& image)
{
    // The lambda holds its own reference to the source, so the source stays alive for as long as
    // the new image can ask for pixels.
    return std::make_shared<CIImage>(
        image->extent(),
        [image](QRect area) {
            const CIBitmap rendered = image->render(area);
            CIBitmap out = rendered;
            std::vector<float>& coverage = out.coveragePlane();
            // Coverage is read from rendered and written to out. Opacity 0.5 at coverage 1 becomes
            // 0.5, and a fully transparent pixel gets 0.
            for (int j = 0; j < out.height(); ++j)
                for (int i = 0; i < out.width(); ++i)
                    coverage[std::size_t(j) * std::size_t(out.width()) + std::size_t(i)] =
                        out.row(j)[i].a * rendered.coverage(area.x() + i, area.y() + j);
            return out;
        },
        image->reach());
}

} // namespace

void PAGECURLCTX_PAGECURLFX(CGContext* context, const CGImageRef& image, const CGImageRef& target,
                            const CGImageRef& backside, const CGImageRef& shading, float time, float angle,
                            float radius)
{
    if (!context)
        return;
    const auto width = CGFloat(CGBitmapContextGetWidth(context)), height = CGFloat(CGBitmapContextGetHeight(context));
    const auto ciContext = CIContext::contextWithCGContext(context);
    const auto filter = CIFilter::filterWithName("CIPageCurlTransition");
    if (!filter)
        return;
    // Defaults go in first so that the values set below override them.
    filter->setDefaults();
    filter->setValue(CIImage::imageWithCGImage(image), "inputImage");
    filter->setValue(CIImage::imageWithCGImage(target), "inputTargetImage");
    filter->setValue(CIImage::imageWithCGImage(backside), "inputBacksideImage");
    filter->setValue(CIImage::imageWithCGImage(shading), "inputShadingImage");
    filter->setValue(CIVector{0, 0, width, height}, "inputExtent");
    filter->setValue(double(time), "inputTime");
    filter->setValue(double(angle), "inputAngle");
    filter->setValue(double(radius), "inputRadius");
    const CIImageRef curled = filter->outputImage();
    if (!curled)
        return;
    try {
        ciContext->drawImage(coveringByOpacity(curled), CGPointMake(0, 0), CGRectMake(0, 0, width, height));
    } catch (const std::bad_alloc&) {
        // Too big to render: the context keeps what it had.
    }
}

CGImageRef PAGECURLCTX_CREATEPAGECURLPROJECTION(const CGImageRef& image, const CGImageRef& target,
                                                const CGImageRef& backside, const CGImageRef& shading, CGRect rect,
                                                float curl, float direction, float radius)
{
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(rect.size.width >= 1) || !(rect.size.height >= 1))
        return nullptr;
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(rect, true);
    if (!context)
        return nullptr;
    const double diagonal = std::hypot(double(rect.size.width), double(rect.size.height));
    // Direction 50 maps to angle 0, 0 to −π and 75 to π / 2. On 300 × 400 the diagonal is 500, so
    // radius 7 becomes 35 pixels.
    PAGECURLCTX_PAGECURLFX(context, image, target, backside, shading, curl / 100,
                           float(direction / 100 * 2 * std::numbers::pi - std::numbers::pi),
                           float(diagonal * radius / 100));
    // The context is released by this call and must not be used after it.
    return CGBitmapContextCreateImageAndRelease(context);
}
