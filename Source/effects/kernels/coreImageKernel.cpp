#include "effects/kernels/coreImageKernel.h"

#include "platform/coreimage/CIContext.h"
#include "platform/quartz/CGContext.h"
#include "toolkit/CGCocoaGlue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

CIFilterStandIns& filterStandIns()
{
    static CIFilterStandIns standIns;
    return standIns;
}

// The named filter's output for the image and the inputs over its defaults;
// nil for a name no filter has. Numbers reach it as 32-bit floats.
CIImageRef filterOutput(const QString& name, const CIImageRef& image, const std::vector<CIKernelInput>& inputs)
{
    CIValueMap values{{QStringLiteral("inputImage"), image}};
    for (const CIKernelInput& input : inputs) {
        const double* number = std::get_if<double>(&input.value);
        values[input.key] = number ? CIValue(double(float(*number))) : input.value;
    }
    if (const auto standIn = filterStandIns().find(name); standIn != filterStandIns().end()) {
        values.merge(CIValueMap(standIn->second.defaults));
        return standIn->second.output(CIFilterInputs(values));
    }
    const auto filter = CIFilter::filterWithName(name);
    if (!filter)
        return nullptr;
    filter->setDefaults();
    for (const auto& [key, value] : values)
        filter->setValue(value, key);
    return filter->outputImage();
}

// Whether every input reaches the filter as a finite number (numbers as 32-bit floats).
bool finiteInputs(const std::vector<CIKernelInput>& inputs)
{
    return std::all_of(inputs.begin(), inputs.end(), [](const CIKernelInput& input) {
        const double* number = std::get_if<double>(&input.value);
        return number ? std::isfinite(float(*number)) : CIValueIsFinite(input.value);
    });
}

// The snapshot's rows copied over the bitmap's, in place.
void restorePixels(QImage& bitmap, const QImage& snapshot)
{
    const auto rowBytes = std::size_t(std::min(bitmap.bytesPerLine(), snapshot.bytesPerLine()));
    for (int y = 0; y < std::min(bitmap.height(), snapshot.height()); ++y)
        std::memcpy(bitmap.scanLine(y), snapshot.constScanLine(y), rowBytes);
}

// The filter read from the bitmap's own pixels while its result goes into fresh
// memory, so that the picture is not copied first; false when the bitmap's
// pixels cannot be handed over.
bool filterIntoFreshPixels(CGContext* context, const QString& filterName, const std::vector<CIKernelInput>& inputs)
{
    const CGImageRef picture = CGBitmapContextTakeImage(context);
    if (!picture)
        return false;
    try {
        if (const CIImageRef output = filterOutput(filterName, CIImage::imageWithCGImage(picture), inputs)) {
            CIContext::contextWithCGContext(context)->drawImageOver(output, picture->qimage());
            return true;
        }
    } catch (const std::bad_alloc&) {
        // Too big to render: the picture stays, without this effect.
    }
    CGBitmapContextPutBackImage(context, picture);
    return true;
}

} // namespace

void setCoreImageFilterStandIns(CIFilterStandIns standIns) { filterStandIns() = std::move(standIns); }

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
    // A filter cannot run on a number that is not finite; nor is the bitmap erased for it.
    if (!context || !finiteInputs(inputs) || (erase && !CIValueIsFinite(*erase)))
        return;
    if (!erase && filterIntoFreshPixels(context, filterName, inputs))
        return;
    const CIKernelFrame frame(context);
    const CGRect bounds = CGRectMake(0, 0, frame.width, frame.height);
    // Without the memory for a snapshot the picture stays as it was.
    const CGImageRef snapshot = CGBitmapContextCreateImage(context);
    if (!snapshot)
        return;
    try {
        const CIImageRef image = CIImage::imageWithCGImage(snapshot);
        if (erase)
            CGCOCOAGLUE_COERASECONTEXT(context, erase->red, erase->green, erase->blue, erase->alpha);
        CIContext::contextWithCGContext(context)->drawImage(filterOutput(filterName, image, inputs), CGPointMake(0, 0),
                                                            bounds);
    } catch (const std::bad_alloc&) {
        // Too big to render: the picture, without this effect, goes back into
        // the bitmap's own memory, so that nothing is allocated now.
        restorePixels(*CGBitmapContextGetQImage(context), snapshot->qimage());
    }
}
