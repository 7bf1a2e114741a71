#include "toolkit/CGMirror.h"

#include "platform/imageio/Orientation.h"

namespace {

// The orientation table's mirrors are exact pixel copies in tight row loops.
CGImageRef mirrored(const CGImageRef& image, ImageOrientation mirror)
{
    if (!image)
        return nullptr;
    const QImage pixels = orientedUpright(image->qimage(), mirror);
    return pixels.isNull() ? nullptr : std::make_shared<const CGImage>(pixels, image->alphaInfo());
}

} // namespace

CGImageRef CGMIRROR_CGCREATEHMIRRORIMAGE(const CGImageRef& image)
{
    return mirrored(image, ImageOrientation::UpMirrored);
}

CGImageRef CGMIRROR_CGCREATEVMIRRORIMAGE(const CGImageRef& image)
{
    return mirrored(image, ImageOrientation::DownMirrored);
}
