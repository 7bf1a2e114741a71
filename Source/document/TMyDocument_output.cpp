/*
 * Sends the cropped picture out of the document: to the clipboard, a viewer, mail or an export
 * sheet. Each action first asks hasPicture(), which shows an alert and stops it when the model has
 * no image. The first three then go through handOff(), which makes the export image and gives it
 * to one method of a temporary dialog, while exportImage() leaves the work to the sheet.
 */
#include "document/TMyDocument.h"

#include "export/COwriteGraphics.h"
#include "export/UExportDialog.h"
#include "toolkit/CocoaGlue.h"

#include <QAction>
#include <QMenu>

namespace {

const QString kNoImage = QStringLiteral("No image");
const QString kNeedImageToCrop = QStringLiteral("You need to give me an image before I can crop it.");

// The model has a picture; otherwise the "No image" alert with the text.
bool hasPicture(const TDataModel& model, const QString& text)
{
    if (model.theImage)
        return true;
    COCOAGLUE_CONOTIFYWITHHEADLINE(kNoImage, text);
    return false;
}

void unableToCreateExportImage()
{
    // Shared by handOff() and exportImage(), so a failed image reads the same whichever way it was
    // asked for.
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to create export image"),
                                   QStringLiteral("I was unable to create an export image. Export cancelled"));
}

using HandOff = void (TExportDialog::*)();

// One hand-off of the export image through a carrier dialog that shows nothing.
void handOff(TDataModel& model, HandOff method)
{
    // Made before the carrier, so that a failure ends in the alert with no dialog set up.
    const CGImageRef image = model.CreateExortImage();
    if (!image) {
        unableToCreateExportImage();
        return;
    }
    // Lives only until this function returns, so the method called on it must not leave work
    // behind that still needs the dialog.
    TExportDialog carrier;
    carrier.setupImage(image, WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(model.theName), model.theExifInfo);
    (carrier.*method)();
}

} // namespace

void TMyDocument::endEditing()
{
    // Taking the focus away makes a field that is being typed in finish its edit, so callers run
    // this before they read the model. Without a window or a focused widget there is nothing to
    // end.
    if (window() && window()->focusWidget())
        window()->focusWidget()->clearFocus();
}

void TMyDocument::copyToClipboard()
{
    if (hasPicture(*theData, kNeedImageToCrop))
        handOff(*theData, &TExportDialog::exportToClipboard);
}

void TMyDocument::exportToPreview()
{
    if (!hasPicture(*theData, kNeedImageToCrop))
        return;
    endEditing();
    handOff(*theData, &TExportDialog::exportToPreviewApp);
}

void TMyDocument::exportAsEmail()
{
    // Has its own text because the alert should speak of mailing as well as cropping.
    if (!hasPicture(*theData, QStringLiteral("You need to give me an image before I can crop and email it.")))
        return;
    endEditing();
    handOff(*theData, &TExportDialog::exportToMail);
}

void TMyDocument::exportImage()
{
    if (!hasPicture(*theData, kNeedImageToCrop))
        return;
    endEditing();
    // A false result is answered with the same alert as a failed hand-off.
    if (!TExportDialog::exportSheetForModel(*theData, window()))
        unableToCreateExportImage();
}

void TMyDocument::addOutputItems(QMenu* file)
{
    // The items are added without an enabled state of their own; chosen with no picture, they lead
    // to the alert of hasPicture().
    file->addAction(tr("&Export\u2026"), QKeySequence(tr("Ctrl+E")), this, &TMyDocument::exportImage);
    file->addAction(tr("Open in Image &Viewer"), this, &TMyDocument::exportToPreview);
    file->addAction(tr("&Mail Cropped Image\u2026"), this, &TMyDocument::exportAsEmail);
}
