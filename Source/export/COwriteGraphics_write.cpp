/*
 * Encodes one image through an image destination, either straight to a URL or into memory and from
 * there into an open fork. Both writers merge the resolutions and the alpha flag into a copy of
 * the caller's properties, then run the slow part inside keepingWindowsPainted. The worker's code
 * captures local variables by reference and only returns a result; the alerts are raised
 * afterwards by the calling function.
 */
#include "export/COwriteGraphics.h"

#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/ImageDestination.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/EasyFile_files.h"

#include <optional>

namespace {

// Takes the dictionary by value, so the inserts never reach the caller's. The two resolutions
// replace entries already there under the same keys. With alpha false nothing is inserted or
// removed, so an alpha entry supplied by the caller stays as it is.
QVariantMap writtenProperties(QVariantMap properties, bool alpha, float verticalResolution, float horizontalResolution)
{
    properties.insert(kCGImagePropertyDPIHeight, verticalResolution);
    properties.insert(kCGImagePropertyDPIWidth, horizontalResolution);
    if (alpha)
        properties.insert(kCGImagePropertyHasAlpha, true);
    return properties;
}

// Call it only after a failed finalize, with the same destination, because the reason in the alert
// is read from there.
void unableToFinish(const CGImageDestinationRef& destination)
{
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to Finish Image"),
                                   appendingReason(QStringLiteral("I was unable to export to the chosen file type: "
                                                                  "finalizing the image prior to writing failed. Out "
                                                                  "of memory suspected."),
                                                   CGImageDestinationGetFailure(destination).reason));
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
    // Tested before the destination exists, so a refused target costs no encoding and the user
    // gets the system's reason.
    if (QString reason; !EASYFILE_CANCREATEORWRITETOURL(url, &reason)) {
        COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to export"), unwritableTargetText(reason));
        return false;
    }
    // The 1 is the number of images announced, matching the single add that follows.
    const CGImageDestinationRef destination = CGImageDestinationCreateWithURL(url, type, 1);
    CGImageDestinationAddImage(destination, image,
                               writtenProperties(properties, alpha, verticalResolution, horizontalResolution));
    // A large image takes seconds to encode and write.
    if (keepingWindowsPainted([&] { return CGImageDestinationFinalize(destination); }))
        return true;
    unableToFinish(destination);
    return false;
}

bool COWRITEGRAPHICS_WRITEIMAGETOFORK(const CGImageRef& image, const QVariantMap& properties, const QString& type,
                                      bool alpha, float verticalResolution, float horizontalResolution, FSIORefNum fork)
{
    if (!image)
        return false;
    // The destination fills this buffer when it is finalized. Declared first, it is also destroyed
    // after the local destination reference.
    QByteArray encoded;
    const CGImageDestinationRef destination = CGImageDestinationCreateWithData(encoded, type, 1);
    CGImageDestinationAddImage(destination, image,
                               writtenProperties(properties, alpha, verticalResolution, horizontalResolution));
    // Encoded and written on a worker, as a large image takes seconds; none when the encoding failed.
    const std::optional<bool> written = keepingWindowsPainted([&]() -> std::optional<bool> {
        if (!CGImageDestinationFinalize(destination))
            return std::nullopt;
        // Read only after a successful finalize, when the buffer holds the whole file.
        const auto size = static_cast<ByteCount>(encoded.size());
        ByteCount count = 0;
        // A short write counts as a failure even without an error code: 4096 bytes written of 5000
        // gives false.
        return FSWriteFork(fork, fsFromStart, 0, size, encoded.constData(), &count) == noErr && count == size;
    });
    // Tests whether there is a value, not what it is. No value means the encoding failed, false
    // that the fork could not be written in full, and each has its own alert.
    if (!written) {
        unableToFinish(destination);
        return false;
    }
    if (*written)
        return true;
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to export"),
                                   QStringLiteral("I was unable to write the image to the file. The disk may be "
                                                  "full or no longer available."));
    return false;
}
