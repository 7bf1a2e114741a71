/*
 * Hands the image to the user's image viewer or to the clipboard. The viewer needs a real file, so
 * that route first writes one to the temporary folder and opens it; the clipboard route writes
 * none and only promises data, which is made when a receiver asks for it.
 */
#include "export/UExportDialog.h"

#include "platform/carbon/Pasteboard.h"
#include "platform/foundation/CFURL.h"
#include "platform/imageio/UTCoreTypes.h"
#include "toolkit/CFDataUtils.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/EasyFile_files.h"
#include "toolkit/commonprocs.h"

namespace {

constexpr PasteboardItemID kExportItem = 1;

} // namespace

void TExportDialog::exportToPreviewApp()
{
    FSRef file;
    if (exportToTempFolder(file).isNull())
        return;
    // The file makes a round trip through a URL and back, and either step failing gives the same
    // alert. The viewer is started with the reference that came back, not with the one first
    // written.
    const QUrl url = CFURLCreateFromFSRef(file);
    FSRef opened;
    if (url.isEmpty() || !CFURLGetFSRef(url, &opened)) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to show a preview",
                                       "I was unable to create a preview image in the \"temporary items\" folder. "
                                       "Please ensure you have sufficient privileges for this operation");
        return;
    }
    // The user's own image viewer stands in for the platform's.
    EASYFILE_OPENDOCUMENTINSPECIFICAPP(opened, nullptr, [path = opened.path](const LaunchFailure& failure) {
        COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to show a preview"),
                                       QStringLiteral("I was unable to open the preview in an image viewer: %1. "
                                                      "Please install or choose an image viewer for PNG images, or "
                                                      "open the picture yourself: it is at \"%2\".")
                                           .arg(failure.reason, path));
    });
}

void TExportDialog::exportToClipboard()
{
    // Without an image the clipboard keeps its earlier contents, because this test comes before
    // the clear.
    if (!theImage)
        return;
    PasteboardRef pasteboard;
    if (PasteboardCreate(kPasteboardClipboard, &pasteboard) != noErr)
        return;
    // Clearing comes first because it makes this program the owner of the pasteboard, and the
    // keeper is set before any flavor is promised. The keeper captures the image and not the
    // dialog, so a paste made after the dialog has gone can still be served.
    PasteboardClear(pasteboard);
    PasteboardSynchronize(pasteboard);
    // Encoding waits for a receiver, so that Copy returns at once.
    PasteboardSetPromiseKeeper(pasteboard, [image = theImage](PasteboardItemID, const QString& flavorType) {
        return CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(image, flavorType);
    });
    // Both flavors go under one item number, so a receiver sees a single picture it can take as
    // PNG or PDF. The data is empty because the promise stands in for it.
    PasteboardPutItemFlavor(pasteboard, kExportItem, kUTTypePNG, {}, kPasteboardFlavorPromised);
    PasteboardPutItemFlavor(pasteboard, kExportItem, kUTTypePDF, {}, kPasteboardFlavorPromised);
}
