/*
 * Sends the cropped picture out of the document: to the clipboard, a viewer, mail, an export
 * sheet, a printer or back over its source file. The actions first check that there is a picture
 * and stop with an alert when it is missing. Clipboard, viewer and mail share handOff(), while
 * export uses a sheet and printing a view of its own. overWriteOriginal() goes further and makes
 * the written result the document's new picture.
 */
#include "document/window/TMyDocument.h"

#include "document/window/ExportSheet.h"
#include "export/COwriteGraphics.h"
#include "export/TPrintImageObject.h"
#include "export/UExportDialog.h"
#include "export/writegraphics.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/appkit/NSPrintOperation.h"
#include "platform/foundation/CFURL.h"
#include "toolkit/COAlphaOps.h"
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

// Shared by handOff() and exportImage(), so a failed export reads the same on both paths.
void unableToCreateExportImage()
{
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to create export image"),
                                   QStringLiteral("I was unable to create an export image. Export cancelled"));
}

using HandOff = void (TExportDialog::*)();

// One hand-off of the export image through a carrier dialog that shows nothing.
void handOff(TDataModel& model, HandOff method)
{
    // An empty image ends the hand-off before a dialog exists, so the chosen method runs only on a
    // carrier that has been set up.
    const CGImageRef image = model.CreateExortImage();
    if (!image) {
        unableToCreateExportImage();
        return;
    }
    // Lives on the stack for this one hand-off and is gone when the function returns. setupImage()
    // has to come before the method, which takes no arguments and so depends on what the carrier
    // holds.
    TExportDialog carrier;
    carrier.setupImage(image, WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(model.theName), model.theExifInfo);
    (carrier.*method)();
}

} // namespace

// A text field that still has the focus may hold a value not yet committed. Dropping the focus
// makes it finish editing, so callers do this before the export image is created.
void TMyDocument::endEditing()
{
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
    if (!exportSheetForModel(*theData, window()))
        unableToCreateExportImage();
}

// buildMenus() calls this between two separators of the File menu. All five items go through
// needsPicture(), as Save does there.
void TMyDocument::addOutputItems(QMenu* file)
{
    needsPicture(file->addAction(tr("&Export\u2026"), QKeySequence(tr("Ctrl+E")), this, &TMyDocument::exportImage));
    needsPicture(file->addAction(tr("Open in Image &Viewer"), this, &TMyDocument::exportToPreview));
    needsPicture(file->addAction(tr("&Mail Cropped Image\u2026"), this, &TMyDocument::exportAsEmail));
    needsPicture(file->addAction(tr("&Overwrite Original\u2026"), this, &TMyDocument::overWriteOriginal));
    needsPicture(
        file->addAction(tr("&Print\u2026"), QKeySequence::Print, this, [this] { printShowingPrintPanel(true); }));
}

bool TMyDocument::confirmOverwrite()
{
    AlertRequest request;
    request.headline = QStringLiteral("Overwrite Original");
    request.message = QStringLiteral(
        "You are about to overwrite the original of the image, and will thereby DESTROY it. If you proceed, you can "
        "not undo this operation. If you are sure, please click on \"Proceed & Destroy\".");
    request.buttons = {QStringLiteral("Cancel"), QStringLiteral("Proceed & Destroy")};
    // Buttons count from 1 in the order listed: Cancel is 1, Proceed & Destroy is 2. Any other
    // answer counts as a refusal, so swapping the list without changing the 2 would turn Cancel
    // into consent.
    return AlertPresenter::current().present(request) == 2;
}

// The steps run from harmless to destructive: model, picture, source URL, the user's consent, then
// a new image in hand. The file is written only after all of them, and the new picture is
// installed only after the write has succeeded.
void TMyDocument::overWriteOriginal()
{
    if (!theData)
        return;
    if (!hasPicture(*theData, QStringLiteral("You need to give me something before I can overwrite it! Pretty please? "
                                             "With sugar on top?")))
        return;
    if (theData->theURL.isEmpty()) {
        COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("No Source File"),
                                       QStringLiteral("The image I am using right now has no file-based source I can "
                                                      "overwrite. Please use export instead."));
        return;
    }
    if (!confirmOverwrite())
        return;
    CGImageRef image = theData->CreateExortImage();
    if (!image) {
        COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to create new source"),
                                       QStringLiteral("Whooops. I was unable to create the new image to replace the "
                                                      "original. That cannot be good. Sorry. Try again?"));
        return;
    }
    // The writer has said why it failed; the document stays as it was.
    if (!WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(theData->theURL, image))
        return;
    // The crop is full-size: its mask is made on a worker, as its write was.
    CGImageRef alpha = keepingWindowsPainted([&image] { return COALPHAOPS_COPYALPHAMASKFROMIMAGE(image); });
    // Copied out first, so that neither call below is handed a reference into the model whose
    // picture it replaces.
    const QVariantMap properties = theData->theExifInfo;
    FSRef file;
    // setNewImage() takes an FSRef, not a URL. Where none can be had, the new picture is still
    // installed, but without a source.
    if (CFURLGetFSRef(theData->theURL, &file)) {
        setNewImage(std::move(image), std::move(alpha), file, properties);
        return;
    }
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to create new link"),
                                   QStringLiteral("I was unable to re-establish link to overwritten file. Image has "
                                                  "become unsourced"));
    // The name is kept while the source goes in as an empty URL, the state that the "No Source
    // File" check above refuses to overwrite.
    installPicture(std::move(image), std::move(alpha), properties, QUrl(), theData->theName);
}

void TMyDocument::printShowingPrintPanel(bool showPanels)
{
    if (!theData || !theData->theImage) {
        COCOAGLUE_CONOTIFYSHEET(QStringLiteral("No Image to print!"),
                                QStringLiteral("I would love to print for you, but you have not yet told me what to "
                                               "print. I could simply feed an empty sheet though that nice printer of "
                                               "yours, but that would be silly. Please load an image first."),
                                window());
        return;
    }
    const CGImageRef image = theData->CreateExortImage();
    if (!image) {
        COCOAGLUE_CONOTIFYSHEET(QStringLiteral("Ooops. No image"),
                                QStringLiteral("I am sorry. For reasons that I do not understand myself I was unable "
                                               "to create a good export image. How embarrassing. Please try again "
                                               "later."),
                                window());
        return;
    }
    const CGFloat width = CGImageGetWidth(image);
    const CGFloat height = CGImageGetHeight(image);
    NSPrintInfo info;
    // Only a picture wider than high prints landscape: 800 x 600 does, while 600 x 800 and a
    // square 600 x 600 print portrait.
    info.orientation = width > height ? NSLandscapeOrientation : NSPortraitOrientation;
    // Fitting both ways scales the picture to a single page instead of tiling it. The view below
    // can therefore use one unit per image pixel, whatever the paper size.
    info.horizontalPagination = info.verticalPagination = NSFitPagination;
    auto view = std::make_unique<TPrintImageObject>(CGRectMake(0, 0, width, height));
    view->theImage = image;
    NSPrintOperation operation(*view, info);
    operation.setShowsPrintPanel(showPanels);
    // The callback borrows the local view by reference and moves it into printOperationDidRun(),
    // which releases image and view. It therefore has to run before this function returns.
    operation.runOperationModalForWindow(
        window(), [this, &view](bool success) { printOperationDidRun(success, std::move(view)); });
}
