/*
 * Brings pictures into documents from files, folders, drops, the clipboard and the import panel. A
 * picture read whole goes to installPicture(); one still to decode goes to awaitPicture(), which
 * keeps the load in pictureLoad_ and hands the result to pictureArrived(). On failure that method
 * puts the window back and calls the teller supplied by the way in. showPictureLoading() reads
 * pictureLoad_ to enable or disable the commands, so the load must be set or reset before that
 * call.
 */
#include "document/window/TMyDocument.h"

#include "document/crop/TCropControl.h"
#include "document/crop/TCropView.h"
#include "document/toolview/TAbstractView.h"
#include "document/window/PastedPicture.h"
#include "document/window/PictureIntake.h"
#include "platform/appkit/FileOpenReport.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/foundation/CFURL.h"
#include "toolkit/CGCocoaGlueOpenPanel.h"
#include "toolkit/COAlphaOps.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/commonprocs_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Takes its argument by value because resolving an alias changes it; the caller's reference still
// names the alias.
bool isFolder(FSRef ref)
{
    COMMONPROCS_RESOLVEIFALIASFSREF(ref);
    return COMMONPROCS_ISFILEAFOLDER(ref, false);
}

// The file's picture, or its preview and load; when a file named like one
// gives neither, the report learns why.
PictureFile readPicture(const FSRef& file, const QString& shownName, FileOpenReport& report)
{
    PictureFile read = openPictureFile(file, pictureDisplayPixels());
    // A file that gives nothing and has no failure text is not named like a picture, so it goes
    // unreported.
    if (!read.image && !read.load && !read.failure.isEmpty())
        report.add(shownName, read.failure);
    return read;
}

// A load counts as a picture although its decode may still fail; that failure is told later,
// through the FailureTeller.
bool gavePicture(const PictureFile& read) { return read.image || read.load; }

QString fileName(const FSRef& file) { return QFileInfo(file.path).fileName(); }

// A picture the user named (not one found in a folder) joins the recent documents.
void noteRecent(const FSRef& file)
{
    NSDocumentController::sharedDocumentController().noteNewRecentDocumentURL(CFURLCreateFromFSRef(file));
}

} // namespace

bool TMyDocument::openPicture(const FSRef& file, const QString& shownName, FileOpenReport& report, PictureWindow window)
{
    // The file is read before a document is asked for, so one that gives no picture opens no empty
    // window.
    PictureFile read = readPicture(file, shownName, report);
    if (!gavePicture(read))
        return false;
    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    NSDocument* transient = window == PictureWindow::TransientOrNew ? controller.transientDocument() : nullptr;
    if (auto* document = qobject_cast<TMyDocument*>(transient ? transient : controller.newDocument()))
        document->takePicture(std::move(read), file, !transient);
    return true;
}

bool TMyDocument::hasContents() const { return theData->theImage || pictureLoad_; }

void TMyDocument::installPicture(CGImageRef image, CGImageRef alpha, const QVariantMap& properties, const QUrl& url,
                                 const QString& name)
{
    // Image and mask are moved into the model, so neither parameter may be used below.
    theData->reSetWithImage(std::move(image), std::move(alpha), properties, url, false);
    // A picture still decoding gives way to this one.
    pictureLoad_.reset();
    // Has to follow the reset: with pictureLoad_ null it removes the preview, enables the panels
    // and commands again and drops the busy cursor.
    showPictureLoading(nullptr, {});
    theData->theName = name;
    // Undo steps act on whatever picture the current view shows, so those left from the former
    // picture would turn or mirror this one.
    undoManager()->clear();
    if (TAbstractView* view = currentToolView()) {
        view->recalcFromScratch();
        view->update();
    }
    if (window())
        window()->setTitle(name);
}

void TMyDocument::setNewImage(CGImageRef image, const FSRef& WithFile, const QVariantMap& Properties)
{
    // The mask is made first, since the next line moves the image handle away.
    CGImageRef alpha = COALPHAOPS_COPYALPHAMASKFROMIMAGE(image);
    setNewImage(std::move(image), std::move(alpha), WithFile, Properties);
}

void TMyDocument::setNewImage(CGImageRef image, CGImageRef alpha, const FSRef& WithFile, const QVariantMap& Properties)
{
    installPicture(std::move(image), std::move(alpha), Properties, CFURLCreateFromFSRef(WithFile),
                   COMMONPROCS_GETNAMEFROMFSREF(WithFile));
}

void TMyDocument::takePicture(PictureFile read, const FSRef& file, bool madeForIt)
{
    takeFilePicture(std::move(read), file, [this, name = fileName(file), madeForIt](const QString& failure) {
        tellOpenFailure(name, failure, madeForIt);
    });
}

void TMyDocument::takeFilePicture(PictureFile read, const FSRef& file, FailureTeller failed)
{
    // Without a load the picture is either complete or missing; when it is missing, nothing
    // changes and the caller has already dealt with the failure.
    if (!read.load) {
        if (read.image)
            setNewImage(std::move(read.image), file, read.properties);
        return;
    }
    awaitPicture(std::move(read.load), read.preview, CGSizeMake(read.fullSize.width(), read.fullSize.height()),
                 {COMMONPROCS_GETNAMEFROMFSREF(file), CFURLCreateFromFSRef(file), read.properties, std::move(failed)});
}

bool TMyDocument::takePasteboardPicture(const NSPasteboard& pasteboard, const QString& name, FailureTeller failed)
{
    std::unique_ptr<ImageSourceLoad> load = pasteboardPictureLoad(pasteboard);
    if (!load)
        return false;
    // Pasteboard data has no source file and no known size, so the URL, properties and size start
    // empty; properties and size can still be learned by the decode.
    awaitPicture(std::move(load), nullptr, {}, {name, {}, {}, std::move(failed)});
    return true;
}

void TMyDocument::awaitPicture(std::unique_ptr<ImageSourceLoad> load, const CGImageRef& preview, CGSize pictureSize,
                               PictureArrival arrival)
{
    // Replacing the old load ends it, so at most one decode runs per document. This comes before
    // showPictureLoading(), which would otherwise leave the commands enabled.
    pictureLoad_ = std::move(load);
    showPictureLoading(preview, pictureSize);
    // Named at once: an "Untitled" window would look empty beside the others.
    loadingName_ = arrival.name;
    if (window())
        window()->setTitle(loadingName_);
    pictureLoad_->start(
        this, COALPHAOPS_COPYALPHAMASKFROMIMAGE,
        [this, arrival = std::move(arrival)](CGImageRef image, CGImageRef alpha, const QString& failure) {
            // A decode in a process learns the picture's properties itself.
            const std::optional<IsolatedDecodeLearned> learned = pictureLoad_->learned();
            // The captured arrival is const inside this lambda, so the properties are set on a
            // copy. The copy is a local, so it also outlives the reset of pictureLoad_ that
            // pictureArrived() performs.
            PictureArrival arrived = arrival;
            if (learned)
                arrived.properties = learned->properties;
            pictureArrived(std::move(image), std::move(alpha), failure, arrived);
        },
        [this, pictureSize](CGImageRef shown) {
            // The size given at the start may be empty, as for pasteboard data; once the decode
            // has learned the real one, that is used for the preview.
            const std::optional<IsolatedDecodeLearned> learned = pictureLoad_->learned();
            showPictureLoading(shown,
                               learned ? CGSizeMake(learned->size.width(), learned->size.height()) : pictureSize);
        });
}

void TMyDocument::pictureArrived(CGImageRef image, CGImageRef alpha, const QString& failure,
                                 const PictureArrival& arrival)
{
    if (image) {
        installPicture(std::move(image), std::move(alpha), arrival.properties, arrival.url, arrival.name);
        return;
    }
    // The load goes before the title is set, because contentsName() gives the loading name as long
    // as pictureLoad_ is there.
    pictureLoad_.reset();
    showPictureLoading(nullptr, {});
    if (window())
        window()->setTitle(theData->theImage ? theData->theName : displayName());
    // Comes last, as the teller may close this document.
    arrival.failed(failure);
}

void TMyDocument::tellOpenFailure(const QString& name, const QString& failure, bool madeForIt)
{
    FileOpenReport report;
    report.add(name, failure);
    // A document that already holds a picture stays open even if it was made for the one that
    // failed. After close() only the local report is used, and it is presented without a parent
    // window.
    if (madeForIt && !theData->theImage) {
        close();
        report.present();
        return;
    }
    report.present(window());
}

void TMyDocument::showPictureLoading(const CGImageRef& preview, CGSize pictureSize)
{
    const bool loading = pictureLoad_ != nullptr;
    // Passed on even when null, which is how an earlier preview is taken away.
    if (theCropView)
        theCropView->showPreview(preview, pictureSize);
    // No crop edits on a picture not there yet.
    for (QWidget* panel : std::initializer_list<QWidget*>{theCropView, theCropControl})
        if (panel)
            panel->setEnabled(!loading);
    // The list holds QPointers, so an action deleted together with its menu reads as null and is
    // skipped.
    for (const QPointer<QAction>& action : pictureActions_)
        if (action)
            action->setEnabled(!loading);
    if (!window())
        return;
    if (loading)
        window()->setCursor(Qt::BusyCursor);
    else
        window()->unsetCursor();
}

// Ends the decode while the document that its callbacks capture still exists.
void TMyDocument::documentWillClose() { pictureLoad_.reset(); }

// Returns the action so that the call can wrap addAction(). Registering changes no state; the next
// showPictureLoading() does.
QAction* TMyDocument::needsPicture(QAction* action)
{
    pictureActions_.append(action);
    return action;
}

unsigned TMyDocument::draggingEntered(const NSPasteboard& pasteboard)
{
    // These are the types windowControllerDidLoadNib() registers with the window; a type added to
    // one list belongs in the other, and performDragOperation() must be able to read it.
    if (pasteboard.availableTypeFromArray({NSFilenamesPboardType, NSPDFPboardType, NSTIFFPboardType}).isNull())
        return NSDragOperationNone;
    return NSDragOperationCopy | NSDragOperationLink | NSDragOperationGeneric | NSDragOperationPrivate;
}

bool TMyDocument::performDragOperation(const NSPasteboard& pasteboard)
{
    const QStringList paths = pasteboard.filenames();
    // Image data is tried only when there are no file names; unlike pasteImage(), a drop whose
    // files give no picture does not fall back to it.
    if (paths.isEmpty()) {
        const QString name = QStringLiteral("Dragged Image");
        return takePasteboardPicture(pasteboard, name,
                                     [this, name](const QString& failure) { tellOpenFailure(name, failure, false); });
    }
    FileOpenReport report;
    bool tookIn = false;
    bool pictureHere = false;
    // Dropping notes.txt, a folder, a.jpg and b.jpg passes over the text file, opens the folder's
    // pictures in new documents, puts a.jpg here and b.jpg in a new document. The folder does not
    // set pictureHere, so the first picture file after it still comes here.
    for (const QString& path : paths) {
        FSRef file;
        if (FSPathMakeRef(path, &file) != noErr)
            continue;
        if (isFolder(file)) {
            processFolder(file, report);
            // A folder counts as taken in whether or not any picture was found inside it.
            tookIn = true;
            continue;
        }
        if (pictureHere) {
            if (openPicture(file, fileName(file), report, PictureWindow::New)) {
                noteRecent(file);
                tookIn = true;
            }
            continue;
        }
        PictureFile read = readPicture(file, fileName(file), report);
        if (gavePicture(read)) {
            takePicture(std::move(read), file, false);
            noteRecent(file);
            pictureHere = tookIn = true;
        }
    }
    // One sheet covers the files and folders refused during the loop; a decode that fails later is
    // told on its own by tellOpenFailure().
    report.present(window());
    return tookIn;
}

void TMyDocument::processFolder(const FSRef& ref)
{
    FileOpenReport report;
    processFolder(ref, report);
    report.present();
}

void TMyDocument::processFolder(const FSRef& ref, FileOpenReport& report, PictureWindow window)
{
    FSRef item = ref;
    // Resolved on a copy, so an alias to a folder is walked like the folder itself.
    COMMONPROCS_RESOLVEIFALIASFSREF(item);
    if (!COMMONPROCS_ISFILEAFOLDER(item, false)) {
        openPicture(item, fileName(item), report, window);
        return;
    }
    // Files below the folder are named by their path inside it: two folders may hold the same name.
    const QDir top(item.path);
    FSWalkFolder(
        item, [](const FSRef&) { return true; },
        [&](const FSRef& file) {
            // For a folder /p, the file /p/a/x.jpg is reported as a/x.jpg. The result is not
            // needed, since a refused picture has already been added to the report.
            openPicture(file, top.relativeFilePath(file.path), report, window);
            return true;
        });
}

void TMyDocument::importImage()
{
    const std::optional<FSRef> file = chooseImageFile(window());
    if (!file)
        return;
    // The sheet has a fixed text, so the reason is dropped. The same teller serves a file refused
    // at once and a decode that fails later.
    const FailureTeller unreadable = [this](const QString&) { tellUnreadableImage(window()); };
    PictureFile read = openPictureFile(*file, pictureDisplayPixels());
    if (!gavePicture(read)) {
        unreadable({});
        return;
    }
    takeFilePicture(std::move(read), *file, unreadable);
}

void TMyDocument::pasteImage()
{
    const NSPasteboard pasteboard = NSPasteboard::generalPasteboard();
    FileOpenReport refused;
    // Only the first file name is considered. If that file gives no picture, its reason is kept in
    // refused and the pasteboard's image data is tried next.
    if (const QStringList paths = pasteboard.filenames(); !paths.isEmpty()) {
        FSRef file;
        if (FSPathMakeRef(paths.first(), &file) != noErr)
            return;
        PictureFile read = readPicture(file, fileName(file), refused);
        if (gavePicture(read)) {
            takePicture(std::move(read), file, false);
            noteRecent(file);
            return;
        }
    }
    // A refused file is told with its reason, not as an empty clipboard.
    const FailureTeller nothing = [this, refused](const QString&) {
        if (!refused.isEmpty()) {
            FileOpenReport report = refused;
            report.present(window());
            return;
        }
        COCOAGLUE_CONOTIFYSHEET(QStringLiteral("No Image on Clipbard"),
                                QStringLiteral("I was unable to find any content (files, snippets, clippings, crops, "
                                               "photos, even rainbows) that I could interpret as an image. Sorry."),
                                window());
    };
    // The teller runs here when there is no image data, or later when decoding that data fails. It
    // holds its own copy of refused because it can outlive this call, and it is created after the
    // file was read so that the copy includes the reason.
    if (!takePasteboardPicture(pasteboard, QStringLiteral("Clipboard"), nothing))
        nothing({});
}
