/*
 * Lets the user choose an image file, reads it with its properties and, on request, turns it by
 * the orientation code found there. The choice passes from the panel as a URL to an FSRef, and
 * back to a URL for reading. Choosing and the error sheet are separate functions, so other code
 * can use them with its own reading step.
 */
#include "toolkit/CGCocoaGlueOpenPanel.h"

#include "platform/appkit/FilePanels.h"
#include "platform/foundation/CFURL.h"
#include "platform/imageio/CGImageProperties.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/EasyFile.h"

namespace {

const QStringList kImageTypes = {
    QStringLiteral("bmp"),  QStringLiteral("psd"), QStringLiteral("giff"), QStringLiteral("gif"),
    QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("png"),  QStringLiteral("pdf"),
    QStringLiteral("nef"),  QStringLiteral("crw"), QStringLiteral("cr2"),  QStringLiteral("jp2k"),
    QStringLiteral("j2k"),  QStringLiteral("jp2"), QStringLiteral("jpeg"), QStringLiteral("jpg"),
};

int orientationOf(const std::optional<QVariantMap>& properties)
{
    // Missing properties or a missing key count as 0, which the caller treats as nothing to turn.
    return properties ? properties->value(kCGImagePropertyOrientation, 0).toInt() : 0;
}

} // namespace

bool CGCOCOAGLUE_COGETIMAGE(QWidget* window, CGImageRef& image, bool applyOrientation, FSRef& file,
                            std::optional<QVariantMap>& properties)
{
    // The image is emptied before the panel runs, so it is nil after a cancel too, while file and
    // properties are written only once a file is chosen.
    image.reset();
    const std::optional<FSRef> chosen = chooseImageFile(window);
    if (!chosen)
        return false;
    file = *chosen;

    std::optional<QVariantMap> read;
    image = EASYFILE_GETCGIMAGEWITHPROPERTIESFROMURLUSINGCG(CFURLCreateFromFSRef(file), read);
    properties = read;
    const int orientation = orientationOf(properties);
    // Codes 0 and 1 need no turn and keep the image as read.
    if (image && applyOrientation && orientation >= 2)
        image = CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(image, orientation);
    // Tested after the turn, so a turn that yields no image also brings up the sheet.
    if (!image)
        tellUnreadableImage(window);
    return image != nullptr;
}

std::optional<FSRef> chooseImageFile(QWidget* window)
{
    OpenPanelRequest request;
    request.title = QStringLiteral("Choose Image:");
    request.fileTypes = kImageTypes;
    request.window = window;
    const QList<QUrl> chosen = FilePanels::current().runOpenPanel(request);
    FSRef file;
    // The empty test has to come first, since first() needs an element. Only the first chosen URL
    // counts.
    if (chosen.isEmpty() || !CFURLGetFSRef(chosen.first(), &file))
        return std::nullopt;
    return file;
}

void tellUnreadableImage(QWidget* window)
{
    COCOAGLUE_CONOTIFYSHEET(QStringLiteral("Unable to read dara"),
                            QStringLiteral("The file you want to read appears to be mangled, clobbered, "
                                           "schrammdudelt, or otherwise unreadable. I prefer not to read it. Sorry."),
                            window);
}
