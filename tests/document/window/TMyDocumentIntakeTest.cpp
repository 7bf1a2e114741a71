// A picture larger than the screen: its preview at once, the full picture from
// the background decode, the commands that wait for it, and the decode's end
// by closing or by failing.

#include "document/window/TMyDocument.h"

#include "document/crop/TCropControl.h"
#include "document/crop/TCropView.h"
#include "document/model/globalImages.h"
#include "document/model/globals.h"
#include "document/window/PictureIntake.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/core/FileContents.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/IntakeLimits.h"
#include "platform/quartz/PixelRows.h"
#include "support/documents.h"
#include "support/fakes.h"
#include "support/gatedpicture.h"
#include "support/testutils.h"
#include "toolkit/COAlphaOps.h"

#include <QAction>
#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMenuBar>
#include <QMimeData>
#include <QUndoCommand>

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <utility>

using testsupport::alerts;

namespace {

// Larger than the offscreen screen in both directions, stored on its side.
QString writeLargeJpeg(const QString& path)
{
    QImage image = testsupport::gradientImage(1700, 1300);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    EXPECT_TRUE(writer.write(image));
    return path;
}

// Delivers the result of a running decode as the event loop would.
void finishDecode(TMyDocument& document)
{
    ASSERT_TRUE(document.pictureLoad());
    document.pictureLoad()->wait();
    QCoreApplication::sendPostedEvents(&document);
}

QList<QAction*> actionsNamed(const TMyDocument& document, const QStringList& texts)
{
    QList<QAction*> found;
    for (QAction* action : document.window()->findChildren<QAction*>())
        if (texts.contains(action->text()))
            found << action;
    return found;
}

// A camera's portrait shot as it stores it: on its side (orientation 6, from
// the fixture's EXIF segment), with fine grain, many times larger than its
// header and metadata.
QByteArray cameraJpeg()
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !testsupport::grainyPicture(600, 400).save(&buffer, "jpeg"))
        return {};
    const QByteArray fixture = testsupport::fileContents(testsupport::fixturePath(QStringLiteral("orient6.jpg")));
    const auto segmentEnd = [](const QByteArray& data, qsizetype at) {
        return at + 2 + (qsizetype(uchar(data[at + 2])) << 8 | uchar(data[at + 3]));
    };
    const qsizetype exif = segmentEnd(fixture, 2);
    return jpeg.insert(segmentEnd(jpeg, 2), fixture.mid(exif, segmentEnd(fixture, exif) - exif));
}

const QStringList kPictureCommands{
    "Turn &Left",   "Mirror &Vertically",        "&Export\u2026",       "&Save",
    "&Print\u2026", "&Overwrite Original\u2026", "&Copy Cropped Image", "Select &All of Image"};

} // namespace

struct Decoded {
    CGImageRef image;
    QString failure;
};

// The picture read at once, or what its load gives: a PDF page or a JPEG 2000
// picture is loaded whatever its size.
Decoded decodedWhole(PictureFile& read)
{
    if (!read.load)
        return {read.image, read.failure};
    QObject context;
    Decoded decoded;
    read.load->start(&context, [&](CGImageRef image, const QString& failure) { decoded = {image, failure}; });
    read.load->wait();
    QCoreApplication::sendPostedEvents(&context);
    return decoded;
}

class DocumentIntakeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        testsupport::closeAllDocumentsNow();
        GLOBALS_INITGLOBALS();
        GLOBALIMAGES_INITGLOBALIMAGES();
        TMyDocument::registerDocumentClass();
        large = writeLargeJpeg(box.file(QStringLiteral("large.jpg")));
        ASSERT_TRUE(FSPathMakeRef(large, &largeRef) == noErr);
    }
    void TearDown() override { testsupport::closeAllDocumentsNow(); }

    TMyDocument* newDocument() { return static_cast<TMyDocument*>(controller.newDocument()); }

    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    testsupport::Sandbox box;
    QString large;
    FSRef largeRef;
};

// Dropped, with a reduced read or without: the commands wait; then the model
// holds the picture the synchronous read gives, with its properties, and all
// is enabled.
TEST_F(DocumentIntakeTest, APreviewFirstThenTheFullPicture)
{
    testsupport::gradientImage(1700, 1300).save(box.file(QStringLiteral("large.png")));
    for (const QString& name : {QStringLiteral("large.jpg"), QStringLiteral("large.png")}) {
        SCOPED_TRACE(name.toStdString());
        testsupport::closeAllDocumentsNow();
        const QString path = box.file(name);
        TMyDocument* document = newDocument();
        QMimeData drag;
        drag.setUrls({QUrl::fromLocalFile(path)});

        ASSERT_TRUE(document->performDragOperation(NSPasteboard(&drag)));
        ASSERT_TRUE(document->pictureLoad());
        EXPECT_FALSE(document->theData->theImage);
        EXPECT_FALSE(document->theCropView->isEnabled());
        EXPECT_FALSE(document->theCropControl->isEnabled());
        EXPECT_EQ(document->window()->cursor().shape(), Qt::BusyCursor);
        const QList<QAction*> commands = actionsNamed(*document, kPictureCommands);
        ASSERT_EQ(commands.size(), kPictureCommands.size());
        for (const QAction* action : commands)
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();

        finishDecode(*document);

        EXPECT_FALSE(document->pictureLoad());
        const CGImageSourceRef source = CGImageSourceCreateWithURL(QUrl::fromLocalFile(path));
        const CGImageRef expected = CGImageSourceCreateImageAtIndex(source, 0);
        ASSERT_TRUE(document->theData->theImage);
        EXPECT_TRUE(document->theData->theImage->qimage() == expected->qimage());
        EXPECT_EQ(document->theData->theName, name);
        EXPECT_EQ(document->window()->title(), name);
        EXPECT_TRUE(document->theCropView->isEnabled());
        EXPECT_TRUE(document->theCropControl->isEnabled());
        EXPECT_NE(document->window()->cursor().shape(), Qt::BusyCursor);
        for (const QAction* action : commands)
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        EXPECT_TRUE(alerts().shown.isEmpty());
    }
}

// The preview shows once the load has read it, while the commands still wait
// for the picture.
TEST_F(DocumentIntakeTest, ThePreviewShowsOnceReadWhileTheCommandsWait)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    PictureFile read;
    read.fullSize = QSize(1700, 1300);
    read.load = std::make_unique<ImageSourceLoad>(
        [released, url = QUrl::fromLocalFile(large)](QString& failure, const std::atomic<bool>&) {
            released.wait();
            return CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithURL(url), 0, &failure);
        },
        [](const std::atomic<bool>&) { return CGImageCreateWithQImage(testsupport::gradientImage(170, 130)); });
    TMyDocument* document = newDocument();
    document->takePicture(std::move(read), largeRef, true);
    while (!document->theCropView->theCGRendered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    EXPECT_FALSE(document->theData->theImage);
    EXPECT_FALSE(document->theCropView->isEnabled());
    EXPECT_EQ(document->window()->cursor().shape(), Qt::BusyCursor);
    release.set_value();
    finishDecode(*document);
    EXPECT_TRUE(document->theData->theImage);
    EXPECT_TRUE(document->theCropView->isEnabled());
}

// Closing the window ends the decode there and then, for a decoder that
// stops part-way (JPEG, a PDF page) and one that is waited for (PNG): nothing
// arrives later, nothing crashes, the document goes.
TEST_F(DocumentIntakeTest, ClosingDuringTheDecodeEndsIt)
{
    testsupport::gradientImage(1700, 1300).save(box.file(QStringLiteral("large.png")));
    QFile::copy(testsupport::fixturePath(QStringLiteral("page-842x595.pdf")), box.file(QStringLiteral("page.pdf")));
    for (const QString& name : {QStringLiteral("large.jpg"), QStringLiteral("large.png"), QStringLiteral("page.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        FSRef file;
        ASSERT_EQ(FSPathMakeRef(box.file(name), &file), noErr);
        TMyDocument* document = newDocument();
        document->takePicture(openPictureFile(file, QSize(400, 300)), file, false);
        ASSERT_TRUE(document->pictureLoad());
        const QPointer<TMyDocument> watched(document);

        document->close();
        EXPECT_FALSE(document->pictureLoad());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_FALSE(watched);
        EXPECT_TRUE(controller.documents().isEmpty());
        EXPECT_TRUE(alerts().shown.isEmpty());
    }
}

// A full decode that fails after its preview: the preview goes, the user gets
// the alert an unreadable file gives, and a document made for the picture
// closes; one that held a picture keeps it.
TEST_F(DocumentIntakeTest, ALateFailureTakesThePreviewAwayAndTellsWhy)
{
    QFile::copy(testsupport::fixturePath(QStringLiteral("truncated.png")), box.file(QStringLiteral("cut.png")));
    const QUrl cutUrl = QUrl::fromLocalFile(box.file(QStringLiteral("cut.png")));
    FSRef cut;
    ASSERT_EQ(FSPathMakeRef(cutUrl.toLocalFile(), &cut), noErr);
    // Its header reads, its pixels do not: as a preview, some other picture.
    const auto failingRead = [&] {
        PictureFile read;
        read.preview = CGImageCreateWithQImage(testsupport::gradientImage(40, 30));
        read.properties =
            CGImageSourceCopyPropertiesAtIndex(CGImageSourceCreateWithURL(cutUrl), 0).value_or(QVariantMap());
        read.load = std::make_unique<ImageSourceLoad>(CGImageSourceCreateWithURL(cutUrl));
        return read;
    };
    for (const bool madeForIt : {true, false}) {
        SCOPED_TRACE(madeForIt);
        testsupport::closeAllDocumentsNow();
        alerts().reset();
        TMyDocument* document = newDocument();
        if (!madeForIt)
            document->setNewImage(CGImageCreateWithQImage(testsupport::gradientImage(20, 10)), largeRef, {});
        const CGImageRef before = document->theData->theImage;
        const QString title = document->window()->title();
        document->takePicture(failingRead(), cut, madeForIt);
        EXPECT_EQ(document->window()->title(), QStringLiteral("cut.png")) << "named while it decodes";
        EXPECT_EQ(document->displayName(), QStringLiteral("cut.png"));
        finishDecode(*document);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_EQ(alerts().shown.size(), 1);
        EXPECT_EQ(alerts().shown.first().headline, QStringLiteral("The file \u201ccut.png\u201d could not be opened."));
        EXPECT_EQ(alerts().shown.first().message, QStringLiteral("The picture is damaged or incomplete."));
        if (madeForIt) {
            EXPECT_TRUE(controller.documents().isEmpty());
            continue;
        }
        ASSERT_EQ(controller.documents().size(), 1);
        EXPECT_EQ(document->window()->title(), title);
        EXPECT_EQ(document->displayName(), title);
        EXPECT_EQ(document->theData->theImage, before);
        EXPECT_FALSE(document->pictureLoad());
        EXPECT_TRUE(document->theCropView->isEnabled());
        EXPECT_EQ(document->theCropView->theCGRendered->qimage().size(), QSize(20, 10));
    }
}

// The picture's alpha mask is made on the load's thread before the picture
// is handed over: a picture drawn as it is first read, and only once the
// window's thread has gone on to handle an event, is drawn there, and the
// window's thread only installs it with its mask.
TEST_F(DocumentIntakeTest, TheMaskIsMadeOnTheLoadsThread)
{
    const QImage pixels = testsupport::gradientImage(64, 48);
    testsupport::GatedPicture gated(pixels);
    PictureFile read;
    read.load = std::make_unique<ImageSourceLoad>(
        [image = gated.image()](QString&, const std::atomic<bool>&) { return image; });
    TMyDocument* document = newDocument();
    const SerialPixelLoops serial;
    gated.postOpening();
    document->takePicture(std::move(read), largeRef, false);
    while (document->pictureLoad())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    EXPECT_FALSE(gated.drawnOnMainThread());
    EXPECT_TRUE(gated.opened());
    ASSERT_TRUE(document->theData->theAlpha);
    EXPECT_TRUE(document->theData->theAlpha->qimage()
                == COALPHAOPS_COPYALPHAMASKFROMIMAGE(CGImageCreateWithQImage(pixels))->qimage());
}

// The import takes the chosen file down the road of File > Open: a picture
// larger than the display arrives from its load, named after its file, with
// the undo steps gone; a file that gives none, at once or once decoded, shows
// the import's sheet and leaves the window as it was.
TEST_F(DocumentIntakeTest, ImportTakesTheChosenFileByTheLoad)
{
    TMyDocument* document = newDocument();
    document->undoManager()->push(new QUndoCommand(QStringLiteral("step")));
    testsupport::filePanels().answers.push_back({QUrl::fromLocalFile(large)});
    document->importImage();
    ASSERT_TRUE(document->pictureLoad());
    EXPECT_EQ(document->window()->title(), QStringLiteral("large.jpg"));
    finishDecode(*document);

    const CGImageRef expected =
        CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithURL(QUrl::fromLocalFile(large)), 0);
    ASSERT_TRUE(document->theData->theImage);
    EXPECT_TRUE(document->theData->theImage->qimage() == expected->qimage());
    EXPECT_EQ(document->theData->theName, QStringLiteral("large.jpg"));
    EXPECT_EQ(document->theData->theURL, QUrl::fromLocalFile(large));
    EXPECT_EQ(document->undoManager()->count(), 0);
    EXPECT_TRUE(alerts().shown.isEmpty());

    // Its header reads, its pixels are cut short.
    const QString cut = box.file(QStringLiteral("cut.png"));
    ASSERT_TRUE(testsupport::gradientImage(1700, 1300).save(cut));
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() / 2));
    const struct {
        QString path;
        bool late;
    } failures[] = {{cut, true}, {testsupport::fixturePath(QStringLiteral("corrupted.jpeg")), false}};
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.path.toStdString());
        alerts().reset();
        testsupport::filePanels().answers.push_back({QUrl::fromLocalFile(failure.path)});
        document->importImage();
        ASSERT_EQ(bool(document->pictureLoad()), failure.late);
        if (failure.late)
            finishDecode(*document);

        ASSERT_EQ(alerts().shown.size(), 1);
        EXPECT_EQ(alerts().shown.first().headline, QStringLiteral("Unable to read dara"));
        EXPECT_EQ(alerts().shown.first().sheetWindow, document->window());
        EXPECT_EQ(document->theData->theName, QStringLiteral("large.jpg"));
        EXPECT_EQ(document->window()->title(), QStringLiteral("large.jpg"));
        EXPECT_TRUE(document->theData->theImage->qimage() == expected->qimage());
    }
}

// A camera's JPEG opens from its header: its properties and upright size at
// once, as the whole file gives them; then its picture from the load, as the
// whole file read at once gives it.
TEST_F(DocumentIntakeTest, ACameraJpegOpensFromItsHeaderAndLoadsWhatTheWholeFileGives)
{
    const QByteArray stored = cameraJpeg();
    const QString path = box.file(QStringLiteral("camera.jpg"));
    ASSERT_TRUE(testsupport::putFileContents(path, stored));
    FSRef file;
    ASSERT_EQ(FSPathMakeRef(path, &file), noErr);
    const CGImageSourceRef whole = CGImageSourceCreateWithData(stored);

    PictureFile read = openPictureFile(file, QSize(200, 150));
    ASSERT_TRUE(read.load);
    EXPECT_EQ(read.properties, CGImageSourceCopyPropertiesAtIndex(whole, 0));
    EXPECT_EQ(read.fullSize, QSize(400, 600));
    TMyDocument* document = newDocument();
    document->takePicture(std::move(read), file, true);
    finishDecode(*document);

    ASSERT_TRUE(document->theData->theImage);
    EXPECT_TRUE(document->theData->theImage->qimage() == CGImageSourceCreateImageAtIndex(whole, 0)->qimage());
    EXPECT_FALSE(document->theData->theExifInfo.isEmpty());
    EXPECT_TRUE(alerts().shown.isEmpty());
}

// A file that changes between its opening and the read of its pixels fails
// late, with what a read at once would say of it: here, grown past the cap.
// The document made for it closes, and the alert tells why.
TEST_F(DocumentIntakeTest, AFileGrownPastTheCapOnceOpenedFailsLateAndSaysWhy)
{
    const testsupport::AllocationLimit limit(1);
    const QString path = box.file(QStringLiteral("camera.jpg"));
    ASSERT_TRUE(testsupport::putFileContents(path, cameraJpeg()));
    FSRef file;
    ASSERT_EQ(FSPathMakeRef(path, &file), noErr);
    PictureFile read = openPictureFile(file, QSize(200, 150));
    ASSERT_TRUE(read.load);
    ASSERT_TRUE(QFile::resize(path, ImageIntakeAllocationLimit() + 1));

    TMyDocument* document = newDocument();
    document->takePicture(std::move(read), file, true);
    finishDecode(*document);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown.first().headline, QStringLiteral("The file \u201c"
                                                              "camera.jpg\u201d could not be opened."));
    EXPECT_EQ(alerts().shown.first().message, readFileContents(path, ImageIntakeAllocationLimit()).failure);
    EXPECT_TRUE(controller.documents().isEmpty());
}

// A JPEG 2000 picture is loaded whatever its size, decoded apart: the load
// learns the properties and gives the picture that a read in the program
// gives.
TEST_F(DocumentIntakeTest, AJpeg2000PictureIsLoadedWhateverItsSize)
{
    FSRef file;
    ASSERT_EQ(FSPathMakeRef(testsupport::fixturePath(QStringLiteral("format.jp2")), &file), noErr);
    const CGImageSourceRef here = CGImageSourceCreateWithURL(QUrl::fromLocalFile(file.path));
    PictureFile read = openPictureFile(file, QSize(100000, 100000));
    ASSERT_TRUE(read.load);
    EXPECT_FALSE(read.image);
    const Decoded decoded = decodedWhole(read);
    ASSERT_TRUE(decoded.image);
    EXPECT_TRUE(decoded.image->qimage() == CGImageSourceCreateImageAtIndex(here, 0)->qimage());
    ASSERT_TRUE(read.load->learned());
    EXPECT_EQ(read.load->learned()->properties, CGImageSourceCopyPropertiesAtIndex(here, 0));
}

// A PDF's name on what is no regular file is told at once, as a read would
// tell it, with no load to start and no window to make for it.
TEST_F(DocumentIntakeTest, APdfNameOnAFolderIsToldAtOnce)
{
    ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("folder.pdf")));
    FSRef file;
    ASSERT_EQ(FSPathMakeRef(box.file(QStringLiteral("folder.pdf")), &file), noErr);
    const PictureFile read = openPictureFile(file, QSize(400, 300));
    EXPECT_FALSE(read.load);
    EXPECT_FALSE(read.failure.isEmpty());
    EXPECT_EQ(read.failure, readFileContents(file.path, 1).failure);
}

// A picture that fits the display arrives whole at once; a larger one gives
// the load of the full picture and a preview when its format reads a reduced
// picture cheaply (a PNG has none, a PDF page is drawn small). A PDF page is
// loaded whatever its size, and the load learns its size. The logo's way
// takes a larger picture whole unless it has that preview.
TEST_F(DocumentIntakeTest, WholeAtOnceOrLoadedWithAPreviewWhenThereIsOne)
{
    testsupport::gradientImage(1700, 1300).save(box.file(QStringLiteral("large.png")));
    QFile::copy(testsupport::fixturePath(QStringLiteral("page-842x595.pdf")), box.file(QStringLiteral("page.pdf")));
    const QSize wide(1700, 1300), small(400, 300);
    const struct {
        const char* name;
        QSize display;
        FullDecode decode;
        bool whole;
        bool preview;
    } cases[] = {
        {"large.png", wide, FullDecode::InBackground, true, false},
        {"large.jpg", wide, FullDecode::InBackground, true, false},
        {"page.pdf", wide, FullDecode::InBackground, false, false},
        {"large.png", small, FullDecode::InBackground, false, false},
        {"large.jpg", small, FullDecode::InBackground, false, true},
        {"page.pdf", small, FullDecode::InBackground, false, true},
        {"large.png", small, FullDecode::AtOnceUnlessReduced, true, false},
        {"large.jpg", small, FullDecode::AtOnceUnlessReduced, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " in " << c.display.width() << " x " << c.display.height());
        FSRef file;
        ASSERT_EQ(FSPathMakeRef(box.file(QString::fromLatin1(c.name)), &file), noErr);
        PictureFile read = openPictureFile(file, c.display, c.decode);
        EXPECT_EQ(bool(read.image), c.whole);
        EXPECT_EQ(bool(read.load), !c.whole);
        EXPECT_TRUE(read.failure.isEmpty());
        const bool pdf = QByteArray(c.name).endsWith("pdf");
        EXPECT_EQ(read.properties.isEmpty(), pdf);
        if (read.load) {
            EXPECT_EQ(read.fullSize, pdf ? QSize() : QSize(1700, 1300));
        }
        // In the background the preview comes from the load, before the picture.
        CGImageRef preview = read.preview;
        if (c.decode == FullDecode::InBackground && read.load) {
            EXPECT_FALSE(read.preview);
            QObject context;
            QStringList order;
            read.load->start(
                &context, [&](CGImageRef, const QString&) { order << "picture"; },
                [&](CGImageRef shown) {
                    order << "preview";
                    preview = std::move(shown);
                });
            read.load->wait();
            QCoreApplication::sendPostedEvents(&context);
            EXPECT_EQ(order, c.preview ? QStringList({"preview", "picture"}) : QStringList({"picture"}));
            if (pdf) {
                ASSERT_TRUE(read.load->learned());
                read.fullSize = read.load->learned()->size;
                EXPECT_EQ(read.fullSize, QSize(842, 595));
            }
        }
        EXPECT_EQ(bool(preview), c.preview);
        if (preview) {
            const QSize shown = preview->qimage().size();
            EXPECT_LT(shown.width(), read.fullSize.width());
            EXPECT_GE(shown.width(), read.fullSize.scaled(c.display, Qt::KeepAspectRatio).width());
        }
    }
}

// The background road gives what the whole read at once gives, the picture
// bit for bit or the reason, for every picture and PDF of the corpus.
TEST_F(DocumentIntakeTest, TheLoadGivesWhatTheReadAtOnceGives)
{
    const QDir data(testsupport::fixturePath(QString()));
    int loaded = 0;
    for (const QString& name : data.entryList(QDir::Files)) {
        FSRef file;
        ASSERT_EQ(FSPathMakeRef(data.filePath(name), &file), noErr);
        PictureFile wholeRead = openPictureFile(file, QSize(100000, 100000));
        const Decoded whole = decodedWhole(wholeRead);
        PictureFile read = openPictureFile(file, QSize(8, 8));
        // A picture that fits even this display is read at once both ways.
        if (!read.load) {
            EXPECT_EQ(bool(read.image), bool(whole.image)) << name.toStdString();
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        ++loaded;
        const Decoded result = decodedWhole(read);
        EXPECT_EQ(result.failure, whole.failure);
        ASSERT_EQ(bool(result.image), bool(whole.image));
        if (whole.image) {
            EXPECT_EQ(result.image->qimage().format(), whole.image->qimage().format());
            EXPECT_TRUE(result.image->qimage() == whole.image->qimage());
            EXPECT_EQ(result.image->qimage().colorSpace(), whole.image->qimage().colorSpace());
        }
    }
    EXPECT_GE(loaded, 30);
}
