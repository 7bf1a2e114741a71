// One effect job on a whole picture, timed from outside by bench/compare next
// to the same job in other tools: read a picture and turn it upright, draw it
// into a working bitmap, run the effect procedures on it, write it as JPEG.
//
//   build/bench/bench_effect_job [--no-sync] [--png] blur|sharpen|colour|chain INPUT OUTPUT
//   (options: jobOptions.h)
//
//   blur     Gaussian blur of σ 10
//   sharpen  unsharp mask at the effect's defaults (radius 2.5, intensity 5)
//   colour   brightness +0.1 and contrast 1.75
//   chain    colour, Gaussian blur σ 10, unsharp mask, vignette

#include "effects/kernels/colorAdjustCtx.h"
#include "effects/kernels/coreImageKernel.h"
#include "effects/kernels/fxUtils.h"
#include "effects/kernels/unsharpenMaskCtx.h"
#include "export/COwriteGraphics.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/UTCoreTypes.h"
#include "platform/quartz/ImageBuffer.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/EasyFile.h"

#include "jobOptions.h"

#include <QApplication>
#include <QImageReader>

#include <cstdio>

namespace {

CGImageRef uprightPicture(const QString& path)
{
    std::optional<QVariantMap> properties;
    CGImageRef image = EASYFILE_GETCGIMAGEWITHPROPERTIESFROMURLUSINGCG(QUrl::fromLocalFile(path), properties);
    const int orientation = properties ? properties->value(kCGImagePropertyOrientation, 1).toInt() : 1;
    if (image && orientation >= 2)
        image = CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(image, orientation);
    return image;
}

void gaussianBlur(CGContext* context, double sigma)
{
    applyCoreImageFilter(context, "CIGaussianBlur", {{"inputRadius", sigma}});
}

void colour(CGContext* context) { COLORADJUSTCTX_COLORADJUSTFX(context, 50, 55, 40); }

void vignette(CGContext* context)
{
    const CGImageRef ramp = FXUTILS_CREATEVIGNETTEIMAGE(
        CGRectMake(0, 0, double(CGBitmapContextGetWidth(context)), double(CGBitmapContextGetHeight(context))), 30, 50);
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, ramp, kCGBlendModeMultiply, 1);
}

// False for an unknown job.
bool run(const QString& job, CGContext* context)
{
    if (job == QLatin1String("blur"))
        gaussianBlur(context, 10);
    else if (job == QLatin1String("sharpen"))
        UNSHARPENMASKCTX_UNSHARPENMASKFX(context, 25, 50);
    else if (job == QLatin1String("colour"))
        colour(context);
    else if (job == QLatin1String("chain")) {
        colour(context);
        gaussianBlur(context, 10);
        UNSHARPENMASKCTX_UNSHARPENMASKFX(context, 25, 50);
        vignette(context);
    } else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(2048);
    imageMemorySetUp(); // as the program sets up
    QStringList arguments = QApplication::arguments();
    const JobOptions options = takeJobOptions(arguments);
    if (arguments.size() != 4) {
        std::fputs("usage: bench_effect_job [--no-sync] [--png] blur|sharpen|colour|chain INPUT OUTPUT\n", stderr);
        return 2;
    }
    const CGImageRef picture = uprightPicture(arguments.at(2));
    if (!picture) {
        std::fputs("cannot read the input\n", stderr);
        return 1;
    }
    const CGRect bounds = CGRectMake(0, 0, double(CGImageGetWidth(picture)), double(CGImageGetHeight(picture)));
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(bounds, true);
    CGContextDrawImage(context, bounds, picture);
    if (!run(arguments.at(1), context)) {
        std::fputs("unknown job\n", stderr);
        return 2;
    }
    const CGImageRef image = CGBitmapContextCreateImageAndRelease(context);
    const bool written = COWRITEGRAPHICS_WRITEIMAGETOFILE(image, {}, options.png ? kUTTypePNG : kUTTypeJPEG, false, 72,
                                                          72, QUrl::fromLocalFile(arguments.at(3)));
    endJob(written);
}
