#include "toolkit/CFDataUtils_jpeg.h"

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
    bool written = false;
    {
        CGImageDestinationRef destination = CGImageDestinationCreateWithData(data, kUTTypeJPEG, 1);
        CGImageDestinationAddImage(destination, image, {});
        written = destination && CGImageDestinationFinalize(destination);
    }
    if (!written) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Image export Failed",
                                       "Unable to export to JPG: CGImageDestinationFinalize returned false");
        return {};
    }
    if (data.isEmpty()) {
        COMMONPROCS_NOTIFY("Data Size < 1 after image serialization for Flickr");
        return {};
    }
    return data;
}
