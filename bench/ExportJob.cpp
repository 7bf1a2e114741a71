// One export job as the user runs it, timed from outside by bench/compare next
// to the same job in other tools: read a picture and turn it upright, take it
// into a document, change it, and write the export image with its metadata.
//
//   build/bench/bench_export_job [--no-sync] [--png] crop|resize|png|tiff|jp2|quarter|rotate INPUT OUTPUT
//   (options: jobOptions.h)
//
//   crop     the centred 80% crop (the document's first crop) as JPEG
//   resize   the same crop at 1920 pixels on its longer side, as JPEG
//   png      the same crop as PNG
//   tiff     the same crop as TIFF
//   jp2      the same crop as JPEG 2000
//   quarter  the whole picture turned a quarter clockwise, as JPEG
//   rotate   the whole picture turned by 7.5 degrees, as JPEG

#include "document/model/UDataModel.h"
#include "export/COwriteGraphics.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/UTCoreTypes.h"
#include "platform/quartz/ImageBuffer.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/COAlphaOps.h"
#include "toolkit/EasyFile.h"

#include "jobOptions.h"

#include <QApplication>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kResolution = 98.0f;
constexpr double kLongSide = 1920;

bool openPicture(TDataModel& model, const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    std::optional<QVariantMap> properties;
    CGImageRef image = EASYFILE_GETCGIMAGEWITHPROPERTIESFROMURLUSINGCG(url, properties);
    const int orientation = properties ? properties->value(kCGImagePropertyOrientation, 1).toInt() : 1;
    if (image && orientation >= 2)
        image = CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(image, orientation);
    if (!image)
        return false;
    CGImageRef alpha = COALPHAOPS_COPYALPHAMASKFROMIMAGE(image);
    model.reSetWithImage(std::move(image), std::move(alpha), properties.value_or(QVariantMap()), url, true);
    return true;
}

// Changes the document as the job asks; false for an unknown job.
bool prepare(TDataModel& model, const QString& job)
{
    if (job == QLatin1String("crop") || job == QLatin1String("png") || job == QLatin1String("tiff")
        || job == QLatin1String("jp2"))
        return true;
    if (job == QLatin1String("resize")) {
        float wid = 0, hig = 0;
        model.getCurrentWid(wid, hig);
        const double scale = kLongSide / std::max(wid, hig);
        model.xOut = UInt32(std::lround(wid * scale));
        model.yOut = UInt32(std::lround(hig * scale));
        return true;
    }
    CORELRECTS_INITRELRECT(model.theCropRect);
    if (job == QLatin1String("quarter")) {
        model.turnImageCW();
        return true;
    }
    if (job == QLatin1String("rotate")) {
        model.imgRotVal = 7.5f;
        return true;
    }
    return false;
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
        std::fputs("usage: bench_export_job [--no-sync] [--png] crop|resize|png|tiff|jp2|quarter|rotate INPUT OUTPUT\n",
                   stderr);
        return 2;
    }
    const QString& job = arguments.at(1);
    TDataModel model;
    if (!openPicture(model, arguments.at(2))) {
        std::fputs("cannot read the input\n", stderr);
        return 1;
    }
    if (!prepare(model, job)) {
        std::fputs("unknown job\n", stderr);
        return 2;
    }
    const CGImageRef image = model.CreateExortImage();
    // As the export sheet writes them: alpha allowed in every format but JPEG.
    const QString type = job == QLatin1String("png")    ? kUTTypePNG
                         : job == QLatin1String("tiff") ? kUTTypeTIFF
                         : job == QLatin1String("jp2")  ? kUTTypeJPEG2000
                                                        : kUTTypeJPEG;
    const bool written =
        COWRITEGRAPHICS_WRITEIMAGETOFILE(image, model.theExifInfo, options.png ? kUTTypePNG : type, type != kUTTypeJPEG,
                                         kResolution, kResolution, QUrl::fromLocalFile(arguments.at(3)));
    endJob(written);
}
