/*
 * Turns a graphics world into an image, encodes that as JPEG into a buffer and hands the buffer
 * back only if it holds bytes.
 */
#include "toolkit/CFDataUtils_jpeg.h"

#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/UTCoreTypes.h"
#include "toolkit/CGglue.h"
#include "toolkit/commonprocs.h"

QByteArray CFDATAUTILS_CONVERTGWTOJPEGINCFDATA(CGrafPtr world)
{
    if (!world)
        return {};
    const CGImageRef image = CGGLUE_GWORLD2CGIMAGE(world);
    if (!image)
        return {};
    QByteArray data;
    WriteFailure failure;
    {
        // The destination lives only in this block, so it is gone before data is read; its failure
        // is therefore copied out first.
        CGImageDestinationRef destination = CGImageDestinationCreateWithData(data, kUTTypeJPEG, 1);
        CGImageDestinationAddImage(destination, image, {});
        if (!keepingWindowsPainted([&] { return CGImageDestinationFinalize(destination); }))
            failure = CGImageDestinationGetFailure(destination);
    }
    if (failure.failed()) {
        COMMONPROCS_NOTIFYWITHHEADLINE(
            QStringLiteral("Image export Failed"),
            appendingReason(QStringLiteral("Unable to export to JPG: CGImageDestinationFinalize returned false"),
                            failure.reason));
        return {};
    }
    // A finalize that reports success is not taken as proof of output: the buffer began null and
    // may still hold nothing.
    if (data.isEmpty()) {
        COMMONPROCS_NOTIFY("Data Size < 1 after image serialization for Flickr");
        return {};
    }
    return data;
}
