/*
 * Brings pictures into documents from drops, the clipboard, an import and folders. File references
 * go through readPicture() and bare pasteboard data through pasteboardPicture(); a picture meant
 * for this document then ends in installPicture(), which resets the model, the undo history, the
 * view and the title together. Further files of a drop, and files found in folders, each go to a
 * new document instead.
 */
#include "document/TMyDocument.h"

#include "document/TAbstractView.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/foundation/CFURL.h"
#include "platform/imageio/CGPDFDocument.h"
#include "platform/imageio/UTCoreTypes.h"
#include "toolkit/CGCocoaGlueOpenPanel.h"
#include "toolkit/CGglue_pdf.h"
#include "toolkit/CFDataUtils.h"
#include "toolkit/COAlphaOps.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/EasyFile.h"
#include "toolkit/commonprocs_files.h"

namespace {

// An image file with its properties, else the first page of a PDF; nil for
// anything else or an unreadable file.
CGImageRef readPicture(const FSRef& file, QVariantMap& properties)
{
    // An image type that yields no image does not end the search: the PDF test below still gets
    // its turn.
    if (EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypeImage)) {
        std::optional<QVariantMap> read;
        if (CGImageRef image = EASYFILE_GETCGIMAGEWITHPROPERTIESFROMFSREFUSINGCG(file, read)) {
            properties = read.value_or(QVariantMap());
            return image;
        }
    }
    if (EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypePDF)) {
        SInt32 orientation = 0;
        return EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(file, orientation);
    }
    return nullptr;
}

// The pasteboard's contents as one picture: bitmap data, the first page of
// PDF data, or a bitmap without data.
CGImageRef pasteboardPicture(const NSPasteboard& pasteboard)
{
    // The order sets the preference when several forms are offered, and a form that cannot be
    // converted falls through to the next.
    if (CGImageRef image = CFDATAUTILS_CONVERTCFDATATOIMAGE(pasteboard.dataForType(NSTIFFPboardType)))
        return image;
    // PDF pages count from 1, so this is the first page.
    if (const QByteArray pdf = pasteboard.dataForType(NSPDFPboardType); !pdf.isNull())
        if (CGImageRef image = CGGLUE_CONVERTPDFPAGETOCGIMAGE(CGPDFDocumentGetPage(CGPDFDocumentCreateWithData(pdf), 1)))
            return image;
    if (const QImage image = pasteboard.image(); !image.isNull())
        return CGImageCreateWithQImage(image);
    return nullptr;
}

bool isFolder(FSRef ref)
{
    // ref is a copy, so resolving the alias leaves the caller's reference as it was;
    // processFolder() therefore resolves again for itself.
    COMMONPROCS_RESOLVEIFALIASFSREF(ref);
    return COMMONPROCS_ISFILEAFOLDER(ref, false);
}

// A new untitled document, shown, with the file's picture.
bool openPictureInNewDocument(const FSRef& file)
{
    QVariantMap properties;
    // Read before the document is made, so that an unreadable file does not leave an empty
    // untitled window behind.
    CGImageRef image = readPicture(file, properties);
    if (!image)
        return false;
    if (auto* document = qobject_cast<TMyDocument*>(NSDocumentController::sharedDocumentController().newDocument()))
        document->setNewImage(std::move(image), file, properties);
    return true;
}

} // namespace

void TMyDocument::installPicture(CGImageRef image, const QVariantMap& properties, const QUrl& url, const QString& name)
{
    // Taken before the image is moved into the model, since the handle must not be relied on after
    // that.
    CGImageRef alpha = COALPHAOPS_COPYALPHAMASKFROMIMAGE(image);
    theData->reSetWithImage(std::move(image), std::move(alpha), properties, url, false);
    theData->theName = name;
    // The recorded steps belong to the previous picture and must not be undone onto this one.
    undoManager()->clear();
    // Both the view and the window may be missing, when the picture arrives before the window is
    // built; the model is set all the same.
    if (TAbstractView* view = currentToolView()) {
        view->recalcFromScratch();
        view->update();
    }
    if (window())
        window()->setTitle(name);
}

void TMyDocument::setNewImage(CGImageRef image, const FSRef& WithFile, const QVariantMap& Properties)
{
    installPicture(std::move(image), Properties, CFURLCreateFromFSRef(WithFile), COMMONPROCS_GETNAMEFROMFSREF(WithFile));
}

unsigned TMyDocument::draggingEntered(const NSPasteboard& pasteboard)
{
    // One of the three types is enough; with none the drop is refused.
    if (pasteboard.availableTypeFromArray({NSFilenamesPboardType, NSPDFPboardType, NSTIFFPboardType}).isNull())
        return NSDragOperationNone;
    return NSDragOperationCopy | NSDragOperationLink | NSDragOperationGeneric | NSDragOperationPrivate;
}

bool TMyDocument::performDragOperation(const NSPasteboard& pasteboard)
{
    const QStringList paths = pasteboard.filenames();
    // Without file names the drop can only be data, which has no file to give a URL, properties or
    // a name.
    if (paths.isEmpty()) {
        CGImageRef image = pasteboardPicture(pasteboard);
        if (!image)
            return false;
        installPicture(std::move(image), {}, {}, QStringLiteral("Dragged Image"));
        return true;
    }
    bool tookIn = false;
    bool pictureHere = false;
    // The first readable picture replaces this document's own and later ones open new documents.
    // For a drop of notes.txt, a.jpg, a folder and b.png, the text file is passed over, a.jpg
    // lands here, and the folder's pictures and b.png get their own documents.
    for (const QString& path : paths) {
        FSRef file;
        if (FSPathMakeRef(path, &file) != noErr)
            continue;
        if (isFolder(file)) {
            processFolder(file);
            // A folder counts as taken in whatever it holds.
            tookIn = true;
        } else if (!pictureHere) {
            QVariantMap properties;
            if (CGImageRef image = readPicture(file, properties)) {
                setNewImage(std::move(image), file, properties);
                pictureHere = tookIn = true;
            }
        } else {
            // The call stands left of || on purpose: the other way round, a true tookIn would skip
            // opening the file.
            tookIn = openPictureInNewDocument(file) || tookIn;
        }
    }
    return tookIn;
}

void TMyDocument::processFolder(const FSRef& ref)
{
    FSRef item = ref;
    COMMONPROCS_RESOLVEIFALIASFSREF(item);
    // A reference that is not a folder after resolving is treated as a single picture.
    if (!COMMONPROCS_ISFILEAFOLDER(item, false)) {
        openPictureInNewDocument(item);
        return;
    }
    FSWalkFolder(
        item, [](const FSRef&) { return true; },
        [](const FSRef& file) {
            openPictureInNewDocument(file);
            // Answers true for an unreadable file as well, so the result of opening it does not
            // reach the walk.
            return true;
        });
}

void TMyDocument::importImage()
{
    CGImageRef image;
    FSRef file;
    std::optional<QVariantMap> properties;
    // The model is touched only when the call reports an image; missing properties become an empty
    // map.
    if (CGCOCOAGLUE_COGETIMAGE(window(), image, true, file, properties))
        setNewImage(std::move(image), file, properties.value_or(QVariantMap()));
}

void TMyDocument::pasteImage()
{
    const NSPasteboard pasteboard = NSPasteboard::generalPasteboard();
    CGImageRef image;
    QVariantMap properties;
    FSRef file;
    if (const QStringList paths = pasteboard.filenames(); !paths.isEmpty()) {
        if (FSPathMakeRef(paths.first(), &file) != noErr)
            return;
        // Only the first of several copied files is used. If it is no picture, image stays empty
        // and the pasteboard's own data is tried below.
        image = readPicture(file, properties);
    }
    if (image) {
        // image can be set here only through the branch above, so file is filled in too.
        setNewImage(std::move(image), file, properties);
        return;
    }
    image = pasteboardPicture(pasteboard);
    if (!image) {
        COCOAGLUE_CONOTIFYSHEET(QStringLiteral("No Image on Clipbard"),
                                QStringLiteral("I was unable to find any content (files, snippets, clippings, crops, "
                                               "photos, even rainbows) that I could interpret as an image. Sorry."),
                                window());
        return;
    }
    installPicture(std::move(image), {}, {}, QStringLiteral("Clipboard"));
}
