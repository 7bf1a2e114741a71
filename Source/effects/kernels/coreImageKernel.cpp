#include "effects/kernels/coreImageKernel.h"

#include "platform/coreimage/CIContext.h"
#include "toolkit/CGCocoaGlue.h"

#include <cmath>
#include <new>

CIKernelFrame::CIKernelFrame(CGContext* context)
    : width(double(CGBitmapContextGetWidth(context))), height(double(CGBitmapContextGetHeight(context))),
      diagonal(std::hypot(width, height))
{
    if (height > 0)
        lengthScale = std::sqrt(width * width / height * height) / std::sqrt(2.0);
}

CIValue CIKernelFrame::centre(double a, double b) const { return CIVector{width * a / 100, height * b / 100, 0, 0}; }

void applyCoreImageFilter(CGContext* context, const QString& filterName, const std::vector<CIKernelInput>& inputs,
                          const std::optional<CIColor>& erase)
{
    if (!context)
        return;
    const CIKernelFrame frame(context);
    const CGRect bounds = CGRectMake(0, 0, frame.width, frame.height);
    CGImageRef snapshot = CGBitmapContextCreateImage(context);
    if (erase)
        CGCOCOAGLUE_COERASECONTEXT(context, erase->red, erase->green, erase->blue, erase->alpha);
    const auto ciContext = CIContext::contextWithCGContext(context);
    const CIImageRef image = CIImage::imageWithCGImage(snapshot);
    const auto filter = CIFilter::filterWithName(filterName);
    if (!filter || !image)
        return;
    filter->setDefaults();
    filter->setValue(image, "inputImage");
    for (const CIKernelInput& input : inputs) {
        const double* number = std::get_if<double>(&input.value);
        filter->setValue(number ? CIValue(double(float(*number))) : input.value, input.key);
    }
    try {
        ciContext->drawImage(filter->outputImage(), CGPointMake(0, 0), bounds);
    } catch (const std::bad_alloc&) {
        // Too big to render: the picture stays as it was, without this effect.
        *CGBitmapContextGetQImage(context) = snapshot->qimage().copy();
    }
}
