#include "export/COwriteGraphics.h"

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/ImageDestination.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/EasyFile_files.h"

bool COWRITEGRAPHICS_WRITEIMAGETOFILE(const CGImageRef& image, const QVariantMap& properties, const QString& type,
                                      bool alpha, float verticalResolution, float horizontalResolution,
                                      const QUrl& url)
{
    if (url.isEmpty() || !image)
        return false;
    if (!EASYFILE_CANCREATEORWRITETOURL(url)) {
        COCOAGLUE_CONOTIFYWITHHEADLINE(
            QStringLiteral("Unable to export"),
            QStringLiteral("I do not have sufficient permissions to write to this file. It may be in use, locked, "
                           "write protected, or otherwise not accessibe.\r\rPlease try again after resolving the "
                           "access restrictions"));
        return false;
    }
    const CGImageDestinationRef destination = CGImageDestinationCreateWithURL(url, type, 1);
    QVariantMap written = properties;
    written.insert(kCGImagePropertyDPIHeight, verticalResolution);
    written.insert(kCGImagePropertyDPIWidth, horizontalResolution);
    if (alpha)
        written.insert(kCGImagePropertyHasAlpha, true);
    CGImageDestinationAddImage(destination, image, written);
    if (!CGImageDestinationFinalize(destination)) {
        COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to Finish Image"),
                                       QStringLiteral("I was unable to export to the chosen file type: finalizing "
                                                      "the image prior to writing failed. Out of memory suspected."));
        return false;
    }
    return true;
}
