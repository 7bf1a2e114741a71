#include "export/COwriteGraphics.h"

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/ImageDestination.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/EasyFile_files.h"

namespace {

QVariantMap writtenProperties(QVariantMap properties, bool alpha, float verticalResolution, float horizontalResolution)
{
    properties.insert(kCGImagePropertyDPIHeight, verticalResolution);
    properties.insert(kCGImagePropertyDPIWidth, horizontalResolution);
    if (alpha)
        properties.insert(kCGImagePropertyHasAlpha, true);
    return properties;
}

bool finish(const CGImageDestinationRef& destination)
{
    if (CGImageDestinationFinalize(destination))
        return true;
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to Finish Image"),
                                   appendingReason(QStringLiteral("I was unable to export to the chosen file type: "
                                                                  "finalizing the image prior to writing failed. Out "
                                                                  "of memory suspected."),
                                                   CGImageDestinationGetFailure(destination).reason));
    return false;
}

} // namespace

QString unwritableTargetText(const QString& reason)
{
    return appendingReason(QStringLiteral("I do not have sufficient permissions to write to this file. It may be in "
                                          "use, locked, write protected, or otherwise not accessibe.\r\rPlease try "
                                          "again after resolving the access restrictions"),
                           reason);
}

bool COWRITEGRAPHICS_WRITEIMAGETOFILE(const CGImageRef& image, const QVariantMap& properties, const QString& type,
                                      bool alpha, float verticalResolution, float horizontalResolution, const QUrl& url)
{
    if (url.isEmpty() || !image)
        return false;
    if (QString reason; !EASYFILE_CANCREATEORWRITETOURL(url, &reason)) {
        COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to export"), unwritableTargetText(reason));
        return false;
    }
    const CGImageDestinationRef destination = CGImageDestinationCreateWithURL(url, type, 1);
    CGImageDestinationAddImage(destination, image,
                               writtenProperties(properties, alpha, verticalResolution, horizontalResolution));
    return finish(destination);
}

bool COWRITEGRAPHICS_WRITEIMAGETOFORK(const CGImageRef& image, const QVariantMap& properties, const QString& type,
                                      bool alpha, float verticalResolution, float horizontalResolution, FSIORefNum fork)
{
    if (!image)
        return false;
    QByteArray encoded;
    {
        const CGImageDestinationRef destination = CGImageDestinationCreateWithData(encoded, type, 1);
        CGImageDestinationAddImage(destination, image,
                                   writtenProperties(properties, alpha, verticalResolution, horizontalResolution));
        if (!finish(destination))
            return false;
    }
    ByteCount written = 0;
    if (FSWriteFork(fork, fsFromStart, 0, static_cast<ByteCount>(encoded.size()), encoded.constData(), &written)
            == noErr
        && written == static_cast<ByteCount>(encoded.size()))
        return true;
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to export"),
                                   QStringLiteral("I was unable to write the image to the file. The disk may be "
                                                  "full or no longer available."));
    return false;
}
