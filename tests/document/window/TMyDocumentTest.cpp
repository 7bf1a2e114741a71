// The document: pictures taken in by drop, paste, import and folder search,
// and the document file saved and read back.

#include "document/window/TMyDocument.h"

#include "document/crop/TCropControl.h"
#include "document/crop/TCropView.h"
#include "document/model/globalImages.h"
#include "document/model/globals.h"
#include "document/window/OpenFiles.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/imageio/DecoderProcess.h"
#include "support/documents.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUndoCommand>

#include <gtest/gtest.h>

#include <functional>

using testsupport::alerts;

namespace {

// An undo step that does nothing. Pushing one raises the stack's count and makes the document
// count as edited, so a test can reach the question asked on closing without touching the model.
class Step : public QUndoCommand {
public:
    void undo() override {}
    void redo() override {}
};

// Without a picture this gives the invalid QSize of -1 by -1, which equals no size a test expects,
// so a missing picture fails the comparison instead of crashing it.
QSize pictureSize(const TMyDocument& document)
{
    const CGImageRef& image = document.theData->theImage;
    return image ? QSize(int(CGImageGetWidth(image)), int(CGImageGetHeight(image))) : QSize();
}

// Builds the data of a file drag. The paths need not exist, as fromLocalFile never looks at the
// disk, which lets tests drag missing files. An NSPasteboard gets only the bare pointer, so a
// caller that drops must hold the result until the drop returns; one that pastes releases it to
// the clipboard, which takes ownership.
std::unique_ptr<QMimeData> fileDrag(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open before the image can be written to it, and the format has to be
    // passed to save because a buffer has no file suffix to take it from.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture on its way arrives, as the event loop would deliver it.
void finishLoad(TMyDocument& document)
{
    // Without a load under way there is nothing to do, so this may be called after any drop or
    // paste. Otherwise it takes two steps: wait blocks until the load is done, and sending the
    // posted events hands the result to the document. Without the second step the picture would
    // stay in the queue, since no event loop runs here. Only events posted to this document are
    // sent.
    if (ImageSourceLoad* load = document.pictureLoad()) {
        load->wait();
        QCoreApplication::sendPostedEvents(&document);
    }
}

// Three tests compare a sheet's headline with this text letter by letter, so a change of the
// program's wording has to be made here as well.
const QString kNoImageOnClipboard = QStringLiteral("No Image on Clipbard");

} // namespace

class MyDocumentTest : public ::testing::Test {
protected:
    // The document controller is shared by the whole process, so open documents and recent files
    // left by an earlier test would upset the counts made here. The document class must be
    // registered before a test calls newDocument, whose cast relies on it.
    void SetUp() override
    {
        testsupport::resetFakes();
        testsupport::closeAllDocumentsNow();
        GLOBALS_INITGLOBALS();
        GLOBALIMAGES_INITGLOBALIMAGES();
        TMyDocument::registerDocumentClass();
        controller.clearRecentDocuments();
        // QImage::save creates no folders, so sub has to exist before b.png is written into it.
        QDir(box.path()).mkpath(QStringLiteral("sub"));
        // The two pictures differ in both width and height, and neither is square, so a swapped
        // picture or a swapped side shows in pictureSize.
        testsupport::gradientImage(47, 33).save(path(QStringLiteral("a.png")));
        testsupport::gradientImage(20, 10).save(path(QStringLiteral("sub/b.png")));
        // A file that exists but gives no picture. A fatal failure here keeps the test body from
        // running on an incomplete folder.
        ASSERT_TRUE(testsupport::putFileContents(path(QStringLiteral("notes.txt")), "not a picture"));
    }
    // Runs before the fixture's members are destroyed, so the documents close while the sandbox
    // still exists.
    void TearDown() override { testsupport::closeAllDocumentsNow(); }

    QString path(const QString& name) const { return box.file(name); }
    // The cast is unchecked. It holds because SetUp registers TMyDocument as the class that the
    // controller makes.
    TMyDocument* newDocument() { return static_cast<TMyDocument*>(controller.newDocument()); }
    // The documents other than this one, in the order they were made.
    QList<TMyDocument*> others(const TMyDocument* document) const
    {
        QList<TMyDocument*> list;
        for (NSDocument* open : controller.documents())
            if (open != document)
                list << static_cast<TMyDocument*>(open);
        return list;
    }

    // A reference to the one shared controller, not a controller of the fixture's own: what a test
    // leaves in it outlives the fixture.
    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    testsupport::Sandbox box;
};

TEST_F(MyDocumentTest, DroppedFilesGiveTheFirstPictureHereAndEachFurtherOneANewDocument)
{
    // The Japanese characters do not exist in Mac OS Roman. In a Qt window title \"[*]\" is the
    // placeholder for the modified mark, and in a file pattern the same characters are wildcards,
    // so the name must come back whole in the title, the model and the URL.
    const QString odd = QStringLiteral("Ωmega 日本 [*].png");
    testsupport::gradientImage(12, 12).save(path(odd));
    QFile::copy(testsupport::fixturePath(QStringLiteral("page-842x595.pdf")), path(QStringLiteral("page.pdf")));
    struct Case {
        const char* what;
        QStringList dropped;
        QString nameHere;
        QStringList namesElsewhere;
    };
    // In the second case notes.txt is passed over, so b.png becomes the first picture and stays in
    // this window, while a.png goes to a new document. With one usable picture, as in the third
    // case, no further document may appear.
    const Case cases[] = {
        {"image, text, image", {"a.png", "notes.txt", "sub/b.png"}, "a.png", {"b.png"}},
        {"a leading text file is skipped", {"notes.txt", "sub/b.png", "a.png"}, "b.png", {"a.png"}},
        {"a missing file is skipped", {"gone.png", "a.png"}, "a.png", {}},
        {"a name outside Mac OS Roman", {odd}, odd, {}},
        {"the first page of a PDF", {"page.pdf"}, "page.pdf", {}},
    };
    for (const Case& c : cases) {
        testsupport::closeAllDocumentsNow();
        TMyDocument* document = newDocument();
        // Gives the stack a count of one before the drop. The later check for zero then shows that
        // taking a picture clears the old steps, which belonged to the previous state of the
        // document.
        document->undoManager()->push(new Step);
        QStringList paths;
        for (const QString& name : c.dropped)
            paths << path(name);
        const auto drag = fileDrag(paths);

        // The drag is asked about first and performed second, the order in which a real drag
        // reaches the window.
        EXPECT_NE(document->draggingEntered(NSPasteboard(drag.get())), unsigned(NSDragOperationNone)) << c.what;
        EXPECT_TRUE(document->performDragOperation(NSPasteboard(drag.get()))) << c.what;
        // A picture larger than the screen arrives from its load.
        finishLoad(*document);
        EXPECT_EQ(document->theData->theName, c.nameHere) << c.what;
        EXPECT_EQ(document->window()->title(), c.nameHere) << c.what;
        EXPECT_EQ(document->theData->theURL.fileName(), c.nameHere) << c.what;
        EXPECT_EQ(document->undoManager()->count(), 0) << c.what;
        // The further pictures are read from the controller's other documents in the order these
        // were made, so the comparison also fixes that they open in the order of the drop.
        QStringList elsewhere;
        for (const TMyDocument* other : others(document)) {
            elsewhere << other->theData->theName;
            EXPECT_TRUE(other->window()->isVisible()) << c.what;
        }
        EXPECT_EQ(elsewhere, c.namesElsewhere) << c.what;
    }
}

TEST_F(MyDocumentTest, ADropWithoutAnyPictureChangesNothing)
{
    TMyDocument* document = newDocument();
    // One file that exists but is no picture, and one that does not exist at all: neither may
    // count as a picture.
    const auto drag = fileDrag({path(QStringLiteral("notes.txt")), path(QStringLiteral("gone.png"))});
    EXPECT_FALSE(document->performDragOperation(NSPasteboard(drag.get())));
    EXPECT_FALSE(document->theData->theImage);
    EXPECT_EQ(document->window()->title(), QStringLiteral("Untitled"));
    // The count of one shows that the refused drop did not leave a new, empty document behind.
    EXPECT_EQ(controller.documents().size(), 1);

    // Plain text is refused as soon as the drag enters. The drop is tried all the same, because it
    // must refuse by itself and not rely on the earlier answer.
    QMimeData words;
    words.setText(QStringLiteral("hello"));
    EXPECT_EQ(document->draggingEntered(NSPasteboard(&words)), unsigned(NSDragOperationNone));
    EXPECT_FALSE(document->performDragOperation(NSPasteboard(&words)));
}

TEST_F(MyDocumentTest, AFolderDropOpensOneDocumentPerPictureAndLeavesThisOneAlone)
{
    // A link back up must not make the search loop.
    ASSERT_TRUE(QFile::link(box.path(), path(QStringLiteral("sub/up"))));
    // This document is empty and could hold a picture, yet a folder's pictures all go to new
    // documents. Dropped files differ: the first of them is taken by the window itself.
    TMyDocument* document = newDocument();
    const auto drag = fileDrag({box.path()});

    EXPECT_TRUE(document->performDragOperation(NSPasteboard(drag.get())));
    EXPECT_FALSE(document->theData->theImage);
    EXPECT_TRUE(document->theData->theName.isNull());
    EXPECT_EQ(document->window()->title(), QStringLiteral("Untitled"));
    QStringList opened;
    for (const TMyDocument* other : others(document))
        opened << other->theData->theName;
    // Each picture appears once, although the link makes it reachable again through sub/up, and
    // notes.txt gives no document.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
}

// A PDF is decoded apart whatever it holds: a damaged one takes the window
// until its decode tells why, in an alert of its own.
TEST_F(MyDocumentTest, DroppedFilesThatGiveNoPictureAreListedInOneSheet)
{
    // Prepares three kinds of failure: an empty file one folder further down, a truncated PNG
    // beside b.png, and a corrupted PDF that is dropped by itself.
    QDir(box.path()).mkpath(QStringLiteral("sub/deeper"));
    ASSERT_TRUE(testsupport::putFileContents(path(QStringLiteral("sub/deeper/empty.png")), {}));
    QFile::copy(testsupport::fixturePath(QStringLiteral("truncated.png")), path(QStringLiteral("sub/cut.png")));
    QFile::copy(testsupport::fixturePath(QStringLiteral("corrupted.pdf")), path(QStringLiteral("broken.pdf")));
    TMyDocument* document = newDocument();
    const auto drag =
        fileDrag({path(QStringLiteral("broken.pdf")), path(QStringLiteral("sub")), path(QStringLiteral("a.png"))});

    EXPECT_TRUE(document->performDragOperation(NSPasteboard(drag.get())));
    // The damaged PDF came first in the drop and has taken this window. Its decode is still
    // pending, so its fault is not yet known.
    ASSERT_TRUE(document->pictureLoad());
    QStringList opened;
    for (const TMyDocument* other : others(document))
        opened << other->theData->theName;
    // The order is that of the drop: b.png was found in the folder sub, which was dropped before
    // a.png. Both go to new documents because the PDF occupies this one.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("b.png"), QStringLiteral("a.png")}));
    ASSERT_EQ(alerts().shown.size(), 1);
    const AlertRequest& sheet = alerts().shown.first();
    EXPECT_EQ(sheet.sheetWindow, document->window());
    // Only cut.png and empty.png are counted. The PDF is missing from the sum because its load has
    // not reported yet.
    EXPECT_EQ(sheet.headline, QStringLiteral("2 files could not be opened."));
    QStringList lines = sheet.message.split(QLatin1Char('\n'));
    // The walk's order within a folder is the file system's.
    lines.sort();
    // Names are given relative to the dropped folder: the file sub/deeper/empty.png is listed as
    // deeper/empty.png, since sub itself was dropped.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("\u201c"
                                                 "cut.png\u201d: The picture is damaged or incomplete."),
                                  QStringLiteral("\u201c"
                                                 "deeper/empty.png\u201d: The file is empty.")}));

    // Only now does the PDF's result reach the document. Its alert comes second and names that one
    // file in the headline, with the decoder's reason as the message.
    document->pictureLoad()->wait();
    QCoreApplication::sendPostedEvents(document);
    ASSERT_EQ(alerts().shown.size(), 2);
    EXPECT_EQ(alerts().shown[1].headline, QStringLiteral("The file \u201c"
                                                         "broken.pdf\u201d could not be opened."));
    EXPECT_EQ(alerts().shown[1].message, QStringLiteral("It is not a PDF document this program can read."));
}

TEST_F(MyDocumentTest, DroppedImageDataIsNamedDraggedImageAndKeepsTurnsAndMirrors)
{
    struct Case {
        const char* what;
        QString type;
        QByteArray data;
        QSize size;
    };
    const QByteArray pdf = testsupport::fileContents(testsupport::fixturePath(QStringLiteral("page-842x595.pdf")));
    const Case cases[] = {
        {"TIFF data", NSTIFFPboardType, encoded(testsupport::gradientImage(31, 17), "TIFF"), {31, 17}},
        {"PNG data", QStringLiteral("image/png"), encoded(testsupport::gradientImage(9, 5), "PNG"), {9, 5}},
        {"PDF data", NSPDFPboardType, pdf, {842, 595}},
    };
    for (const Case& c : cases) {
        testsupport::closeAllDocumentsNow();
        TMyDocument* document = newDocument();
        // Set before the drop to show that new image data leaves them alone. The value 4.5 is
        // exact in binary, so it can be compared for equality afterwards.
        document->theData->imgRotVal = 4.5f;
        document->theData->hMirror = true;
        QMimeData data;
        data.setData(c.type, c.data);

        EXPECT_TRUE(document->performDragOperation(NSPasteboard(&data))) << c.what;
        finishLoad(*document);
        EXPECT_EQ(pictureSize(*document), c.size) << c.what;
        EXPECT_EQ(document->theData->theName, QStringLiteral("Dragged Image")) << c.what;
        // Image data comes from no file, so the document gets a name but no URL.
        EXPECT_TRUE(document->theData->theURL.isEmpty()) << c.what;
        EXPECT_EQ(document->theData->imgRotVal, 4.5f) << c.what;
        EXPECT_TRUE(document->theData->hMirror) << c.what;
    }
}

// PDF data whose load never ends, drawn in the decoder's process, is given up
// at its time limit with the reason told; pasted, it is ended with its window,
// which kills the process.
TEST_F(MyDocumentTest, PdfDataThatNeverLoadsIsGivenUpOrEndedWithItsWindow)
{
    // The same bytes are used twice, first dropped under a short time limit and then pasted under
    // the usual one.
    const QByteArray never = testsupport::fileContents(
        testsupport::fixturePath(QStringLiteral("hostile/objstream-first-offset-far-past-end.pdf")));
    {
        // Installing limits returns the previous ones. They are put back before the first ASSERT
        // of this block, because a failing ASSERT leaves the test at once and the 200 milliseconds
        // would then apply to later tests too.
        const DecoderLimits saved = installDecoderLimits({std::chrono::milliseconds(200)});
        TMyDocument* document = newDocument();
        QMimeData data;
        data.setData(NSPDFPboardType, never);
        // The drop is accepted, since the data is of a known kind. That it gives no picture only
        // shows later, when the load is given up.
        EXPECT_TRUE(document->performDragOperation(NSPasteboard(&data)));
        finishLoad(*document);
        installDecoderLimits(saved);
        EXPECT_FALSE(document->theData->theImage);
        ASSERT_EQ(alerts().shown.size(), 1);
        EXPECT_EQ(alerts().shown.first().message, QStringLiteral("The page took too long to draw."));
        // Giving up must also end the decoder's process, not just stop waiting for it.
        EXPECT_EQ(DecoderProcess::running(), 0);
    }
    TMyDocument* document = newDocument();
    auto* data = new QMimeData; // the clipboard owns it
    data->setData(NSPDFPboardType, never);
    QGuiApplication::clipboard()->setMimeData(data);
    document->pasteImage();
    ASSERT_TRUE(document->pictureLoad());
    // The window may only be closed once the process is really running, or the test would pass
    // without there having been anything to end. The minute is an upper bound for slow machines.
    ASSERT_TRUE(DecoderProcess::waitUntilRunning(1, std::chrono::minutes(1)));
    testsupport::closeAllDocumentsNow();
    EXPECT_TRUE(DecoderProcess::waitUntilRunning(0, std::chrono::minutes(1)));
}

TEST_F(MyDocumentTest, PastingWithoutAPictureShowsTheSheetAndChangesNothing)
{
    TMyDocument* document = newDocument();
    auto* words = new QMimeData; // the clipboard owns it
    // The clipboard is not empty here but holds only text, which must lead to the same sheet as
    // having nothing to paste.
    words->setText(QStringLiteral("just words"));
    QGuiApplication::clipboard()->setMimeData(words);

    document->pasteImage();
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown.first().headline, kNoImageOnClipboard);
    EXPECT_EQ(alerts().shown.first().message,
              QStringLiteral("I was unable to find any content (files, snippets, clippings, crops, photos, even "
                             "rainbows) that I could interpret as an image. Sorry."));
    EXPECT_EQ(alerts().shown.first().sheetWindow, document->window());
    EXPECT_FALSE(document->theData->theImage);
    EXPECT_EQ(document->window()->title(), QStringLiteral("Untitled"));
}

TEST_F(MyDocumentTest, PastedPicturesComeFromFilesOrImageData)
{
    TMyDocument* document = newDocument();
    auto* image = new QMimeData;
    // A bitmap set as image data, with no encoded bytes and no file behind it. The document can
    // only be named after the clipboard and has no URL.
    image->setImageData(testsupport::gradientImage(8, 6));
    QGuiApplication::clipboard()->setMimeData(image);
    document->pasteImage();
    finishLoad(*document);
    EXPECT_EQ(pictureSize(*document), QSize(8, 6));
    EXPECT_EQ(document->window()->title(), QStringLiteral("Clipboard"));
    EXPECT_TRUE(document->theData->theURL.isEmpty());

    // The second paste goes into the same window and must replace picture, name, URL and title
    // source alike. The release hands the data to the clipboard.
    QGuiApplication::clipboard()->setMimeData(fileDrag({path(QStringLiteral("sub/b.png"))}).release());
    document->pasteImage();
    // No finishLoad comes before this check: a small picture from a file is there as soon as the
    // paste returns, while clipboard image data goes through a load.
    EXPECT_EQ(pictureSize(*document), QSize(20, 10));
    EXPECT_EQ(document->theData->theName, QStringLiteral("b.png"));
    EXPECT_EQ(document->theData->theURL, QUrl::fromLocalFile(path(QStringLiteral("sub/b.png"))));
    EXPECT_TRUE(alerts().shown.isEmpty());
}

// Picture data, pasted or dropped, is read at once and decoded by a load, as
// a file's picture is: the window bears the name at once and waits, busy,
// until the picture arrives with its mask.
TEST_F(MyDocumentTest, PastedOrDroppedDataIsDecodedByALoadUnderItsName)
{
    const QByteArray pdf = testsupport::fileContents(testsupport::fixturePath(QStringLiteral("page-842x595.pdf")));
    struct Case {
        const char* what;
        bool pasted;
        // A null type selects the bitmap branch below, where the picture is set with setImageData
        // instead of as encoded bytes.
        QString type; // none: a bitmap without data
        QByteArray data;
        QSize size;
    };
    const Case cases[] = {
        {"pasted PNG data",
         true,
         QStringLiteral("image/png"),
         encoded(testsupport::gradientImage(9, 5), "PNG"),
         {9, 5}},
        {"a pasted bitmap", true, {}, {}, {8, 6}},
        {"dropped TIFF data", false, NSTIFFPboardType, encoded(testsupport::gradientImage(31, 17), "TIFF"), {31, 17}},
        {"dropped PDF data", false, NSPDFPboardType, pdf, {842, 595}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::closeAllDocumentsNow();
        TMyDocument* document = newDocument();
        auto data = std::make_unique<QMimeData>();
        if (c.type.isNull())
            data->setImageData(testsupport::gradientImage(8, 6));
        else
            data->setData(c.type, c.data);
        // Pasting hands the data over to the clipboard for good, while a drop only borrows it, so
        // in that case the pointer here keeps it alive for the call.
        if (c.pasted) {
            QGuiApplication::clipboard()->setMimeData(data.release());
            document->pasteImage();
        } else {
            EXPECT_TRUE(document->performDragOperation(NSPasteboard(data.get())));
        }
        const QString name = c.pasted ? QStringLiteral("Clipboard") : QStringLiteral("Dragged Image");
        // These checks describe the waiting state and have to come before finishLoad. They do not
        // depend on how fast the decode is: the result only enters the document when its posted
        // events are delivered, and nothing here delivers them earlier.
        ASSERT_TRUE(document->pictureLoad());
        EXPECT_FALSE(document->theData->theImage);
        EXPECT_FALSE(document->theCropView->isEnabled());
        EXPECT_EQ(document->window()->cursor().shape(), Qt::BusyCursor);
        EXPECT_EQ(document->window()->title(), name);

        finishLoad(*document);
        // After delivery the load is gone and the crop view and cursor are usable again. The mask
        // has to be there together with the picture.
        EXPECT_FALSE(document->pictureLoad());
        EXPECT_EQ(pictureSize(*document), c.size);
        EXPECT_TRUE(document->theData->theAlpha);
        EXPECT_EQ(document->theData->theName, name);
        EXPECT_TRUE(document->theCropView->isEnabled());
        EXPECT_NE(document->window()->cursor().shape(), Qt::BusyCursor);
        EXPECT_TRUE(alerts().shown.isEmpty());
    }
}

// Data that gives no picture once decoded leaves the window as it was and is
// told on it: pasted as an empty clipboard, dropped with the decoder's reason.
TEST_F(MyDocumentTest, DataThatGivesNoPictureIsToldOnceDecoded)
{
    // A truncated PNG is still accepted as a picture by its type, so the failure can only come
    // from the decode.
    const QByteArray cut = testsupport::fileContents(testsupport::fixturePath(QStringLiteral("truncated.png")));
    for (const bool pasted : {true, false}) {
        SCOPED_TRACE(pasted ? "pasted" : "dropped");
        testsupport::closeAllDocumentsNow();
        // SetUp resets the fakes once per test, not once per pass. Without this the second pass
        // would count the first one's sheet as well.
        alerts().reset();
        TMyDocument* document = newDocument();
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("image/png"), cut);
        if (pasted) {
            QGuiApplication::clipboard()->setMimeData(data.release());
            document->pasteImage();
        } else {
            EXPECT_TRUE(document->performDragOperation(NSPasteboard(data.get())));
        }
        // Proves that the data went to a load first. If it had been refused at once, the test
        // would not cover the late failure it is about.
        ASSERT_TRUE(document->pictureLoad());
        finishLoad(*document);

        ASSERT_EQ(alerts().shown.size(), 1);
        const AlertRequest& sheet = alerts().shown.first();
        EXPECT_EQ(sheet.sheetWindow, document->window());
        if (pasted) {
            EXPECT_EQ(sheet.headline, kNoImageOnClipboard);
        } else {
            EXPECT_EQ(sheet.headline, QStringLiteral("The file \u201c"
                                                     "Dragged Image\u201d could not be opened."));
            EXPECT_EQ(sheet.message, QStringLiteral("The picture is damaged or incomplete."));
        }
        EXPECT_FALSE(document->theData->theImage);
        // While loading, the window bore the name of the coming picture. After the failure it must
        // be back at its former title, with the crop view enabled and the busy cursor gone.
        EXPECT_EQ(document->window()->title(), QStringLiteral("Untitled"));
        EXPECT_TRUE(document->theCropView->isEnabled());
        EXPECT_NE(document->window()->cursor().shape(), Qt::BusyCursor);
    }
}

// A pasted file that gives no picture says why, as File > Open tells it; a
// file named like no picture has no reason to give, and the clipboard then
// holds nothing to paste.
TEST_F(MyDocumentTest, APastedFileThatGivesNoPictureSaysWhy)
{
    ASSERT_TRUE(testsupport::putFileContents(path(QStringLiteral("empty.png")), {}));
    // The two files fail differently: empty.png is named like a picture, so its own fault is told,
    // whereas notes.txt is treated as if the clipboard held no picture.
    const struct {
        const char* name;
        QString headline;
        QString message;
    } cases[] = {
        {"empty.png",
         QStringLiteral("The file \u201c"
                        "empty.png\u201d could not be opened."),
         QStringLiteral("The file is empty.")},
        {"notes.txt", kNoImageOnClipboard,
         QStringLiteral("I was unable to find any content (files, snippets, clippings, crops, photos, even "
                        "rainbows) that I could interpret as an image. Sorry.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts().reset();
        TMyDocument* document = newDocument();
        QGuiApplication::clipboard()->setMimeData(fileDrag({path(QString::fromLatin1(c.name))}).release());
        document->pasteImage();

        ASSERT_EQ(alerts().shown.size(), 1);
        EXPECT_EQ(alerts().shown.first().headline, c.headline);
        EXPECT_EQ(alerts().shown.first().message, c.message);
        EXPECT_EQ(alerts().shown.first().sheetWindow, document->window());
        EXPECT_FALSE(document->theData->theImage);
        // Both files are turned down within the paste itself, so no load may be left that could
        // report a second time.
        EXPECT_FALSE(document->pictureLoad());
    }
}

TEST_F(MyDocumentTest, ImportTakesThePanelsChoiceAndCancelChangesNothing)
{
    TMyDocument* document = newDocument();
    // No answer has been queued for the fake panel, which makes this call a cancelled one.
    document->importImage();
    EXPECT_FALSE(document->theData->theImage);

    // One answer is one panel's whole choice, given as a list of URLs. The next call of
    // importImage uses it up.
    testsupport::filePanels().answers.push_back({QUrl::fromLocalFile(path(QStringLiteral("a.png")))});
    document->importImage();
    EXPECT_EQ(pictureSize(*document), QSize(47, 33));
    EXPECT_EQ(document->window()->title(), QStringLiteral("a.png"));
    EXPECT_EQ(testsupport::filePanels().shown.last().window, document->window());
}

// Until it is saved, a document is called by its picture wherever it is named,
// and its file is proposed under the picture's name less its image extension.
TEST_F(MyDocumentTest, AnUnsavedDocumentIsCalledByItsPicture)
{
    QFile::copy(testsupport::fixturePath(QStringLiteral("page-842x595.pdf")), path(QStringLiteral("page.pdf")));
    // The name has points of its own. Only the image extension may go: \"v1.2.png\" has to become
    // \"v1.2.lumavista\", not \"v1.lumavista\".
    const QString dotted = QStringLiteral("\u03A9mega v1.2.png");
    QFile::copy(path(QStringLiteral("a.png")), path(dotted));
    // Returns the action for one file. The full path is worked out when the table is built and
    // stored in the inner lambda by value, as that lambda runs long after the name passed in here
    // is gone.
    const auto dropFile = [this](const QString& name) {
        return [file = path(name)](TMyDocument* document) {
            const auto drag = fileDrag({file});
            EXPECT_TRUE(document->performDragOperation(NSPasteboard(drag.get())));
        };
    };
    const auto dropData = [](TMyDocument* document) {
        QMimeData data;
        data.setData(NSTIFFPboardType, encoded(testsupport::gradientImage(9, 5), "TIFF"));
        EXPECT_TRUE(document->performDragOperation(NSPasteboard(&data)));
    };
    const auto paste = [](TMyDocument* document) {
        auto* image = new QMimeData; // the clipboard owns it
        image->setImageData(testsupport::gradientImage(8, 6));
        QGuiApplication::clipboard()->setMimeData(image);
        document->pasteImage();
    };
    const struct {
        const char* what;
        std::function<void(TMyDocument*)> take;
        QString name;
        QString proposed;
    } cases[] = {
        {"nothing yet", [](TMyDocument*) {}, "Untitled", "Untitled.lumavista"},
        {"a picture file", dropFile(QStringLiteral("a.png")), "a.png", "a.lumavista"},
        {"a name with a point of its own", dropFile(dotted), dotted, "\u03A9mega v1.2.lumavista"},
        {"the first page of a PDF", dropFile(QStringLiteral("page.pdf")), "page.pdf", "page.lumavista"},
        {"dropped image data", dropData, "Dragged Image", "Dragged Image.lumavista"},
        {"pasted image data", paste, "Clipboard", "Clipboard.lumavista"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::closeAllDocumentsNow();
        // Each pass expects exactly one alert and one save panel, so the records of the pass
        // before have to be cleared.
        testsupport::resetFakes();
        TMyDocument* document = newDocument();
        // There is no finishLoad after this on purpose: data or a PDF may still be decoding, and
        // the document must already go by its picture's name.
        c.take(document);
        // Makes the document edited, for otherwise closing would ask nothing and there would be no
        // headline to read. It has to follow the picture, because taking one clears the undo
        // stack.
        document->undoManager()->push(new Step);
        // The answer must leave the document open, since its title and its save panel are looked
        // at after the question.
        alerts().answers = {2};

        document->performClose();
        ASSERT_EQ(alerts().shown.size(), 1);
        EXPECT_EQ(alerts().shown.first().headline,
                  QStringLiteral("Do you want to save the changes made to the document \u201c%1\u201d?").arg(c.name));
        EXPECT_EQ(document->window()->title(), c.name);
        // No save answer is queued, so the panel counts as cancelled and the save fails. The
        // proposed name has been recorded by then.
        EXPECT_FALSE(document->saveDocument());
        ASSERT_EQ(testsupport::filePanels().savesShown.size(), 1);
        EXPECT_EQ(testsupport::filePanels().savesShown.first().nameFieldStringValue, c.proposed);
    }
}

// The untitled window of the start took a picture: the next empty window is
// the first to be shown untitled, and takes the first number.
TEST_F(MyDocumentTest, AnEmptyWindowBesideAPictureIsUntitled)
{
    // Made empty and therefore untitled at first. The drop then gives it the picture's name, and
    // the untitled name is free for the next window.
    TMyDocument* picture = newDocument();
    const auto drag = fileDrag({path(QStringLiteral("a.png"))});
    ASSERT_TRUE(picture->performDragOperation(NSPasteboard(drag.get())));

    EXPECT_EQ(newDocument()->window()->title(), QStringLiteral("Untitled"));
    // The window from the line before is still open and untitled, so this one gets the number 2.
    EXPECT_EQ(newDocument()->window()->title(), QStringLiteral("Untitled 2"));
}

// Qt's own panel, as the user sees it.
TEST_F(MyDocumentTest, TheSaveAsPanelCallsDocumentsAsTheOpenPanelDoes)
{
    // Installing returns the panels that were there before. The fake ones are kept so that they
    // can be put back after the call.
    std::unique_ptr<FilePanels> fake = FilePanels::install(std::make_unique<DialogFilePanels>());
    TMyDocument* document = newDocument();
    QStringList entries;
    // Has to be set up before saveDocumentAs, which does not return until the panel is closed. The
    // timer fires in the panel's own event loop, notes the entries and rejects the panel, which
    // lets the call end with false.
    QTimer::singleShot(0, [&entries] {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<QFileDialog*>(shown); panel && panel->isVisible()) {
                entries = panel->nameFilters();
                panel->reject();
            }
    });
    EXPECT_FALSE(document->saveDocumentAs());
    // Put back before the comparisons, so that later tests get the fake panels again whatever
    // these find.
    FilePanels::install(std::move(fake));

    QString openEntry;
    for (const FileTypeFilter& filter : openPanelTypeFilters())
        if (filter.extensions == QStringList{QStringLiteral("lumavista")})
            openEntry = FilePanelNameFilter(filter);
    // Fixes the entry's exact text. Without this, an entry missing from the open panel would only
    // show as an unclear mismatch in the next comparison.
    EXPECT_EQ(openEntry, QStringLiteral("qo/r luma vista documents (*.lumavista *.LUMAVISTA)"));
    // The save panel must offer this one entry and no other, as the lists are compared whole.
    EXPECT_EQ(entries, QStringList{openEntry});
}

TEST_F(MyDocumentTest, SavedDocumentsReopenWithCropNameAndFlags)
{
    TMyDocument* document = newDocument();
    const auto drag = fileDrag({path(QStringLiteral("a.png"))});
    ASSERT_TRUE(document->performDragOperation(NSPasteboard(drag.get())));
    // The four fractions are sums of powers of two and so exact in binary. After saving and
    // reading back, the rectangle can be compared for equality without a tolerance.
    document->theData->theCropRect = CORELRECTS_SETRELRECT(0.25, 0.125, 0.75, 0.5);
    document->theData->hMirror = true;
    document->theData->useAdvancedMode = true;
    document->theData->xOut = 640;
    document->theData->yOut = 480;
    // Marks the document as edited. That closing asks nothing afterwards then shows that the save
    // has reset this state.
    document->undoManager()->push(new Step);
    const QString file = path(QStringLiteral("kept.lumavista"));
    testsupport::filePanels().saveAnswers.push_back(QUrl::fromLocalFile(file));

    ASSERT_TRUE(document->saveDocument());
    // The title now follows the saved file, without its extension, while theName goes on holding
    // the picture's name, as the reopened document shows.
    EXPECT_EQ(document->window()->title(), QStringLiteral("kept"));
    document->performClose();
    EXPECT_TRUE(alerts().shown.isEmpty()) << "a saved document closes without a question";
    testsupport::closeAllDocumentsNow();

    auto* reopened = static_cast<TMyDocument*>(controller.openDocumentReportingErrors(QUrl::fromLocalFile(file)));
    ASSERT_NE(reopened, nullptr);
    const TDataModel& model = *reopened->theData;
    EXPECT_EQ(model.theCropRect, CORELRECTS_SETRELRECT(0.25, 0.125, 0.75, 0.5));
    EXPECT_EQ(model.theName, QStringLiteral("a.png"));
    EXPECT_TRUE(model.hMirror);
    // Never set before saving. Its staying false beside a true hMirror shows that the two mirrors
    // are not mixed up in the file.
    EXPECT_FALSE(model.vMirror);
    EXPECT_TRUE(model.useAdvancedMode);
    EXPECT_EQ(model.xOut, 640u);
    EXPECT_EQ(pictureSize(*reopened), QSize(47, 33));
    EXPECT_EQ(reopened->window()->title(), QStringLiteral("kept"));
    // The crop view must work on the model read from the file. If it held another one, its edits
    // would not reach what the document saves.
    EXPECT_EQ(reopened->theCropView->theData, reopened->theData);
    EXPECT_FALSE(reopened->isDocumentEdited());
    EXPECT_TRUE(alerts().shown.isEmpty());
}

TEST_F(MyDocumentTest, ACorruptFileGivesAnErrorAndNoWindow)
{
    TMyDocument* source = newDocument();
    // A real archive of an empty document, taken as the source for the file cut short. It must not
    // be empty itself, or its half would only repeat the first case.
    const ArchiveResult sound = archiveDataModel(source->theData);
    ASSERT_FALSE(sound.data.isEmpty());
    struct Case {
        const char* what;
        QByteArray data;
    };
    // The last case is a well-formed archive whose root is a text instead of a data model, so
    // reading succeeds and only the check of the root can refuse it.
    const Case cases[] = {
        {"empty", QByteArray("")},
        {"not a property list", QByteArray("this is not a document at all")},
        {"cut short", sound.data.left(sound.data.size() / 2)},
        {"a text as the root", NSKeyedArchiver::archivedDataWithRootObject(QStringLiteral("text")).data},
    };
    // The source document is no longer needed, and the check for no open documents below would
    // fail with it still there.
    testsupport::closeAllDocumentsNow();
    for (const Case& c : cases) {
        alerts().reset();
        const QString file = path(QStringLiteral("bad.lumavista"));
        ASSERT_TRUE(testsupport::putFileContents(file, c.data));

        // This way of opening hands the error back to the caller. The four kinds of damage must
        // give the same domain and code, along with a reason that can be shown.
        NSError error;
        EXPECT_EQ(controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(file), true, &error), nullptr) << c.what;
        EXPECT_EQ(error.domain, NSOSStatusErrorDomain) << c.what;
        EXPECT_EQ(error.code, -4) << c.what;
        EXPECT_FALSE(error.localizedFailureReason.isEmpty()) << c.what;
        // A file that cannot be read may leave neither a half-made document nor an entry among the
        // recent files, whose list SetUp has emptied.
        EXPECT_TRUE(controller.documents().isEmpty()) << c.what;
        EXPECT_TRUE(controller.recentDocumentURLs().isEmpty()) << c.what;
    }
}

TEST_F(MyDocumentTest, TheWindowInstallsTheCropToolWithItsControlsAndCommands)
{
    TMyDocument* document = newDocument();
    TCropView* view = document->theCropView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->window(), document->window());
    // View, control and document must share the same objects, not equal ones, so pointers are
    // compared. The shared undo manager puts the view's steps on the document's own stack, where
    // they count as its changes.
    EXPECT_EQ(view->myMaster, document);
    EXPECT_EQ(view->theData, document->theData);
    EXPECT_EQ(view->undoManager(), document->undoManager());
    EXPECT_EQ(document->currentToolView(), view);
    ASSERT_NE(document->theCropControl, nullptr);
    EXPECT_EQ(document->theCropControl->myMaster, document);
    EXPECT_EQ(view->theCropText, document->theCropText);
    EXPECT_NE(view->AspectPopUp, nullptr);
    EXPECT_FALSE(document->theData->isWorking);

    // The switch is found by its object name, so renaming it in the window breaks this lookup. The
    // click goes through the signal as a user's would and shows that the switch is connected to
    // the view.
    auto* rotation = document->window()->findChild<QCheckBox*>(QStringLiteral("rotationSwitch"));
    ASSERT_NE(rotation, nullptr);
    rotation->click();
    EXPECT_TRUE(view->rotEnable);

    // The lists are equal only if the types come in this order as well.
    EXPECT_EQ(document->window()->registeredDraggedTypes(),
              (QStringList{NSFilenamesPboardType, NSPDFPboardType, NSTIFFPboardType}));
    QStringList shortcuts;
    for (const QAction* action : document->window()->findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            shortcuts << action->shortcut().toString();
    // The standard keys are taken from Qt, as they differ between platforms, and compared as text
    // with the shortcuts found on the window's actions.
    for (const QKeySequence& key : {QKeySequence(QKeySequence::Save), QKeySequence(QKeySequence::Open),
                                    QKeySequence(QKeySequence::Paste), QKeySequence(QKeySequence::Undo)})
        EXPECT_TRUE(shortcuts.contains(key.toString())) << key.toString().toStdString();
}
