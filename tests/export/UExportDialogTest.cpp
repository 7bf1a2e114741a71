#include "export/UExportDialog.h"

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/quartz/PixelRows.h"
#include "toolkit/EasyFile.h"

#include "support/fakes.h"
#include "support/gatedpicture.h"
#include "support/testutils.h"
#include "support/writefailures.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using namespace testsupport;

namespace {

const QString kAspectName = QStringLiteral("2.0 SuperScope");

// The smallest alpha of any pixel: below 255 when the file kept the alpha.
int smallestAlpha(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int smallest = 255;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            smallest = std::min(smallest, qAlpha(argb.pixel(x, y)));
    return smallest;
}

class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override { resetFakes(); }

    // The sheet on the window, as the export command shows it.
    QPointer<TExportDialog> showSheet(const QString& name, const CGImageRef& picture)
    {
        auto* sheet = new TExportDialog(&window);
        sheet->masterWindow = &window;
        sheet->theAspectName = kAspectName;
        sheet->runExportForImage(picture, name, properties);
        return sheet;
    }

    // Chooses destination k on the sheet and confirms it.
    void exportTo(const QPointer<TExportDialog>& sheet, SInt16 k)
    {
        sheet->ExportFormat->setCurrentIndex(k - 1);
        sheet->okClicked();
    }

    static void deleteEndedSheets() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QStringList folderEntries() const { return QDir(files.path()).entryList(QDir::Files | QDir::Hidden); }

    QStringList headlines() const
    {
        QStringList shown;
        for (const AlertRequest& request : alerts().shown)
            shown << request.headline;
        return shown;
    }

    QString handOffFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/hand-off");
    }

    XdgSandbox home;
    Sandbox files;
    QWidget window;
    CGImageRef image = CGImageCreateWithQImage(gradientImage());
    QVariantMap properties{{kCGImagePropertyTIFFDictionary, QVariantMap{{"Make", "Maker"}}}};
};

} // namespace

TEST_F(ExportDialogTest, SheetShowsThePreviewTheInfoAndEighteenDestinations)
{
    const CGImageRef wide = CGImageCreateWithQImage(gradientImage(1000, 500));
    const QPointer<TExportDialog> sheet = showSheet(QStringLiteral("wide.png"), wide);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->parentWidget(), &window);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->thePreview->pixmap().size(), QSize(240, 120));
    EXPECT_EQ(sheet->theDescription->text(),
              QStringLiteral("Type : Color Image, sRGB, 24 bit\nCroped Size: 1000 x500\n\nAspect Ratio: ")
                  + kAspectName);
    ASSERT_EQ(sheet->ExportFormat->count(), 18);
    for (int index : {7, 10, 14, 16})
        EXPECT_TRUE(sheet->ExportFormat->itemData(index, Qt::AccessibleDescriptionRole).toString()
                    == QLatin1String("separator"))
            << index;
    sheet->cancelClicked();

    // A picture smaller than the preview is not enlarged.
    const QPointer<TExportDialog> small = showSheet(QStringLiteral("small.png"), image);
    EXPECT_EQ(small->thePreview->pixmap().size(), QSize(47, 33));
    small->cancelClicked();

    // A turned crop is drawn on demand; its preview reads it a band at a time.
    const QImage pixels = wide->qimage();
    const CGImageRef drawn = CGImageCreateDrawnOnDemand(
        pixels.size(), pixels.format(), kCGImageAlphaPremultipliedFirst, [&](QImage& rows, int first) {
            for (int y = 0; y < rows.height(); ++y)
                std::memcpy(rows.scanLine(y), pixels.constScanLine(first + y), std::size_t(rows.bytesPerLine()));
        });
    const QPointer<TExportDialog> turned = showSheet(QStringLiteral("turned.png"), drawn);
    EXPECT_EQ(turned->thePreview->pixmap().size(), QSize(240, 120));
    EXPECT_TRUE(drawn->drawsOnDemand());
    turned->cancelClicked();
}

TEST_F(ExportDialogTest, SheetHangsFromTheTopOfItsWindow)
{
    window.setGeometry(30, 40, 700, 500);
    window.show();
    const QPointer<TExportDialog> sheet = showSheet(QStringLiteral("photo.png"), image);
    const QRect shown = sheet->frameGeometry();
    EXPECT_EQ(shown.topLeft(), QPoint(30 + (700 - shown.width()) / 2, 40)) << "not over the middle of the window";
    sheet->cancelClicked();
}

TEST_F(ExportDialogTest, PreviewFiltersDetailTooFineForIt)
{
    const QPointer<TExportDialog> sheet =
        showSheet(QStringLiteral("plate.png"), CGImageCreateWithQImage(testsupport::zonePlate(1200, 800)));
    const QImage preview = sheet->thePreview->pixmap().toImage();
    ASSERT_EQ(preview.size(), QSize(240, 160));
    EXPECT_LE(testsupport::levelDeviation(preview, QRect(0, 0, 48, 32)), 2.0);
    sheet->cancelClicked();
}

TEST_F(ExportDialogTest, CancelWritesNothingAndTheSheetGoesAway)
{
    const QPointer<TExportDialog> sheet = showSheet(QStringLiteral("IMG.JPG"), image);
    sheet->ExportFormat->setCurrentIndex(TExportDialog::kExportPNG - 1);
    sheet->cancelClicked();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->itemHit, 2);
    EXPECT_TRUE(filePanels().savesShown.isEmpty());
    deleteEndedSheets();
    EXPECT_TRUE(sheet.isNull());

    // Cancelling the save panel after OK writes nothing either.
    const QPointer<TExportDialog> second = showSheet(QStringLiteral("IMG.JPG"), image);
    exportTo(second, TExportDialog::kExportPNG);
    EXPECT_EQ(filePanels().savesShown.size(), 1);
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_TRUE(alerts().shown.isEmpty());
}

TEST_F(ExportDialogTest, SavePanelProposesTheNameAndTheFormatDecidesTheExtension)
{
    struct Case {
        const char* document;
        SInt16 k;
        const char* typed;
        const char* proposed;
        const char* saved;
    } cases[] = {
        {"IMG_0042.JPG", TExportDialog::kExportJPEG, "IMG_0042-crop", "IMG_0042-crop", "IMG_0042-crop.jpg"},
        {"holiday.tif", TExportDialog::kExportPNG, "holiday.jpg", "holiday-crop", "holiday.png"},
        {"holiday", TExportDialog::kExportPNG, "holiday", "holiday-crop", "holiday.png"},
        {"a.b", TExportDialog::kExportPNG, "a.b", "a.b-crop", "a.b.png"},
        {"x.png.jpg", TExportDialog::kExportGIF, "x.JPEG.PNG", "x.png-crop", "x.gif"},
    };
    std::optional<QString> lastFolder;
    for (const Case& c : cases) {
        Sandbox folder;
        resetFakes();
        filePanels().saveAnswers.push_back(QUrl::fromLocalFile(folder.file(QString::fromLatin1(c.typed))));
        exportTo(showSheet(QString::fromLatin1(c.document), image), c.k);
        ASSERT_EQ(filePanels().savesShown.size(), 1) << c.document;
        EXPECT_EQ(filePanels().savesShown.front().title, "Save to file.");
        EXPECT_EQ(filePanels().savesShown.front().nameFieldStringValue, QString::fromLatin1(c.proposed)) << c.document;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(c.saved)}) << c.document;
        // The panel opens where it was last confirmed.
        if (lastFolder) {
            EXPECT_EQ(filePanels().savesShown.front().directory, *lastFolder);
        }
        lastFolder = folder.path();
    }
}

// Every format at 98 dpi with the metadata; only JPEG leaves the alpha out.
TEST_F(ExportDialogTest, WritesEachOfTheSevenFormats)
{
    struct Case {
        SInt16 k;
        const char* file;
        bool alpha;
    } cases[] = {
        {TExportDialog::kExportJPEG, "out.jpg", false},     {TExportDialog::kExportJPEG2000, "out.j2k", true},
        {TExportDialog::kExportPNG, "out.png", true},       {TExportDialog::kExportPDF, "out.pdf", true},
        {TExportDialog::kExportPhotoshop, "out.psd", true}, {TExportDialog::kExportTIFF, "out.tif", true},
        {TExportDialog::kExportGIF, "out.gif", true},
    };
    TExportDialog carrier;
    carrier.setupImage(image, QStringLiteral("out"), properties);
    for (const Case& c : cases) {
        const QString path = files.file(QString::fromLatin1(c.file));
        filePanels().saveAnswers.push_back(QUrl::fromLocalFile(path));
        ASSERT_TRUE(carrier.exportToFileFormat(c.k, QStringLiteral("out-crop"))) << c.file;
        if (c.k == TExportDialog::kExportPDF) {
            const CGImageRef page = EASYFILE_GETSINGLECGIMAGEFROMPDFVIAURLUSINGCG(QUrl::fromLocalFile(path));
            ASSERT_TRUE(page);
            EXPECT_LT(smallestAlpha(page->qimage()), 255);
            continue;
        }
        const CGImageSourceRef source = CGImageSourceCreateWithURL(QUrl::fromLocalFile(path));
        const CGImageRef read = CGImageSourceCreateImageAtIndex(source, 0);
        ASSERT_TRUE(read) << c.file;
        EXPECT_EQ(read->qimage().size(), QSize(47, 33)) << c.file;
        EXPECT_EQ(smallestAlpha(read->qimage()) < 255, c.alpha) << c.file;
        const QVariantMap written = CGImageSourceCopyPropertiesAtIndex(source, 0).value_or(QVariantMap());
        if (c.k != TExportDialog::kExportGIF) {
            EXPECT_NEAR(written.value(kCGImagePropertyDPIWidth).toDouble(), 98.0, 0.5) << c.file;
        }
        if (c.k == TExportDialog::kExportJPEG || c.k == TExportDialog::kExportTIFF) {
            EXPECT_EQ(written.value(kCGImagePropertyTIFFDictionary).toMap().value("Make"), "Maker") << c.file;
        }
    }
    EXPECT_TRUE(alerts().shown.isEmpty());
}

// Each write hands its result back once the file is complete, having left the
// main thread to its events meanwhile.
TEST_F(ExportDialogTest, FilesAreEncodedAndWrittenWhileTheMainThreadGoesOn)
{
    const struct {
        SInt16 k; // 0 for a hand-off file
        const char* file;
    } cases[] = {
        {TExportDialog::kExportJPEG, "out.jpg"},      {TExportDialog::kExportJPEG2000, "out.j2k"},
        {TExportDialog::kExportPNG, "out.png"},       {TExportDialog::kExportPDF, "out.pdf"},
        {TExportDialog::kExportPhotoshop, "out.psd"}, {TExportDialog::kExportTIFF, "out.tif"},
        {TExportDialog::kExportGIF, "out.gif"},       {0, "hand-off"},
    };
    for (const auto& c : cases) {
        GatedPicture picture(gradientImage());
        TExportDialog carrier;
        carrier.setupImage(picture.image(), QStringLiteral("out"), properties);
        QString path = files.file(QString::fromLatin1(c.file));
        if (c.k)
            filePanels().saveAnswers.push_back(QUrl::fromLocalFile(path));
        picture.postOpening();
        {
            const SerialPixelLoops serial;
            FSRef file;
            if (c.k)
                EXPECT_TRUE(carrier.exportToFileFormat(c.k, QStringLiteral("out"))) << c.file;
            else
                path = carrier.exportToTempFolder(file);
        }
        EXPECT_FALSE(picture.drawnOnMainThread()) << c.file;
        EXPECT_TRUE(picture.opened()) << c.file;
        if (c.k == TExportDialog::kExportPDF) {
            EXPECT_TRUE(fileContents(path).startsWith("%PDF-"));
            continue;
        }
        const CGImageRef read =
            CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithURL(QUrl::fromLocalFile(path)), 0);
        ASSERT_TRUE(read) << c.file;
        EXPECT_EQ(read->size(), QSize(47, 33)) << c.file;
    }
    EXPECT_TRUE(alerts().shown.isEmpty());
}

// The panel confirmed the name typed, not the one the format made of it.
TEST_F(ExportDialogTest, AnExistingDifferentTargetIsReplacedOnlyWhenTheUserAgrees)
{
    const QString typed = files.file(QStringLiteral("holiday.jpg"));
    const QString target = files.file(QStringLiteral("holiday.png"));
    ASSERT_TRUE(putFileContents(target, "old holiday"));
    TExportDialog carrier;
    carrier.setupImage(image, QStringLiteral("holiday"), properties);

    filePanels().saveAnswers.push_back(QUrl::fromLocalFile(typed));
    alerts().answers.push_back(2);
    EXPECT_FALSE(carrier.exportToFileFormat(TExportDialog::kExportPNG, QStringLiteral("holiday-crop")));
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_TRUE(alerts().shown.front().headline.contains("holiday.png"));
    EXPECT_EQ(alerts().shown.front().buttons, (QStringList{"Replace", "Cancel"}));
    EXPECT_EQ(fileContents(target), "old holiday");

    filePanels().saveAnswers.push_back(QUrl::fromLocalFile(typed));
    alerts().answers.push_back(1);
    EXPECT_TRUE(carrier.exportToFileFormat(TExportDialog::kExportPNG, QStringLiteral("holiday-crop")));
    EXPECT_TRUE(fileContents(target).startsWith("\x89PNG"));

    // Typed as it is saved: the panel has asked already.
    alerts().reset();
    filePanels().saveAnswers.push_back(QUrl::fromLocalFile(target));
    EXPECT_TRUE(carrier.exportToFileFormat(TExportDialog::kExportPNG, QStringLiteral("holiday-crop")));
    EXPECT_TRUE(alerts().shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(typed));
}

TEST_F(ExportDialogTest, AFailedWriteShowsTheWritersAlertAndReportsNoSuccess)
{
    const QString readOnly = files.file(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(readOnly));
    setFolderWritable(readOnly, false);
    PermissionsEnforced enforced;
    TExportDialog carrier;
    carrier.setupImage(image, QStringLiteral("x"), properties);
    filePanels().saveAnswers.push_back(QUrl::fromLocalFile(readOnly + QStringLiteral("/x.tif")));
    EXPECT_FALSE(carrier.exportToFileFormat(TExportDialog::kExportTIFF, QStringLiteral("x-crop")));
    EXPECT_EQ(headlines(), QStringList{"Unable to Finish Image"});
    EXPECT_TRUE(QDir(readOnly).isEmpty());
}

TEST_F(ExportDialogTest, ViewerGetsNumberedHandOffFilesFromThePrivateFolder)
{
    TExportDialog carrier;
    carrier.setupImage(image, QStringLiteral("Beach"), properties);
    carrier.exportToPreviewApp();
    carrier.exportToPreviewApp();
    const QString folder = handOffFolder();
    ASSERT_EQ(launcher().urls.size(), 2);
    EXPECT_EQ(launcher().urls[0], QUrl::fromLocalFile(folder + QStringLiteral("/Beach.png")));
    EXPECT_EQ(launcher().urls[1], QUrl::fromLocalFile(folder + QStringLiteral("/Beach-2.png")));

    // PNG at 98 dpi without alpha, with the metadata.
    const CGImageSourceRef source = CGImageSourceCreateWithURL(launcher().urls[1]);
    ASSERT_EQ(CGImageSourceGetType(source), "public.png");
    EXPECT_EQ(smallestAlpha(CGImageSourceCreateImageAtIndex(source, 0)->qimage()), 255);
    const QVariantMap written = CGImageSourceCopyPropertiesAtIndex(source, 0).value_or(QVariantMap());
    EXPECT_NEAR(written.value(kCGImagePropertyDPIWidth).toDouble(), 98.0, 0.5);
    EXPECT_EQ(written.value(kCGImagePropertyTIFFDictionary).toMap().value("Make"), "Maker");
}

// Told after the sheet's command returned, as the viewer's failure is.
TEST_F(ExportDialogTest, AViewerThatFailsIsToldWithWhereThePictureIs)
{
    TExportDialog carrier;
    carrier.setupImage(image, QStringLiteral("Beach"), properties);
    carrier.exportToPreviewApp();
    EXPECT_TRUE(alerts().shown.isEmpty());
    launcher().failStarted(QStringLiteral("xdg-open is not installed"));
    EXPECT_EQ(headlines(), QStringList{"Unable to show a preview"});
    EXPECT_EQ(alerts().shown.first().message,
              QStringLiteral("I was unable to open the preview in an image viewer: xdg-open is not installed. Please "
                             "install or choose an image viewer for PNG images, or open the picture yourself: it is "
                             "at \"%1/Beach.png\".")
                  .arg(handOffFolder()));
}

// From the sheet the name keeps the source's extension.
TEST_F(ExportDialogTest, SheetHandsOffToTheViewerAndTheClipboardByPosition)
{
    exportTo(showSheet(QStringLiteral("IMG.JPG"), image), TExportDialog::kExportViewer);
    ASSERT_EQ(launcher().urls.size(), 1);
    EXPECT_EQ(launcher().urls[0].fileName(), "IMG.JPG.png");

    QGuiApplication::clipboard()->clear();
    exportTo(showSheet(QStringLiteral("IMG.JPG"), image), TExportDialog::kExportClipboard);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
    EXPECT_TRUE(filePanels().savesShown.isEmpty());
}

TEST_F(ExportDialogTest, HandOffFileThatCannotBeWrittenIsRemoved)
{
    TExportDialog carrier;
    carrier.setupImage(image, QStringLiteral("big"), properties);
    FSRef file;
    {
        FileSizeLimit limit(64);
        EXPECT_TRUE(carrier.exportToTempFolder(file).isNull());
    }
    EXPECT_TRUE(file.isNull());
    EXPECT_EQ(headlines(), QStringList{"Unable to export"});
    EXPECT_TRUE(QDir(handOffFolder()).isEmpty());

    TExportDialog empty;
    alerts().reset();
    EXPECT_TRUE(empty.exportToTempFolder(file).isNull());
    EXPECT_TRUE(empty.ExportToDesktopImagesFolder(file).isNull());
    EXPECT_TRUE(alerts().shown.isEmpty());
}

TEST_F(ExportDialogTest, DesktopImagesLieInTheSupportFolder)
{
    TExportDialog carrier;
    carrier.setupImage(image, QStringLiteral("Wall"), properties);
    FSRef file;
    const QString path = carrier.ExportToDesktopImagesFolder(file);
    const QString expected = home.file(QStringLiteral("data/qor lumavista/Desktop Images/Wall.png"));
    EXPECT_EQ(path, expected);
    EXPECT_EQ(file.path, expected);
    EXPECT_TRUE(fileContents(expected).startsWith("\x89PNG"));
}

TEST_F(ExportDialogTest, DesktopImagesFolderThatCannotBeMadeIsNamedInTheAlert)
{
    const QString support = home.file(QStringLiteral("data/qor lumavista"));
    ASSERT_TRUE(QDir().mkpath(support));
    setFolderWritable(support, false);
    PermissionsEnforced enforced;
    TExportDialog carrier;
    carrier.setupImage(image, QStringLiteral("Wall"), properties);
    FSRef file;
    EXPECT_TRUE(carrier.ExportToDesktopImagesFolder(file).isNull());
    ASSERT_EQ(headlines(), QStringList{"Not sufficient permissions"});
    EXPECT_TRUE(alerts().shown.front().message.contains("qor lumavista/Desktop Images\""));
}

// A receiver's PNG is encoded while the main thread goes on, in which the
// clipboard may pass to another program: the receiver still gets its PNG.
TEST_F(ExportDialogTest, ClipboardEncodesWhileTheMainThreadGoesOnAndMayChangeHands)
{
    GatedPicture picture(gradientImage());
    TExportDialog carrier;
    carrier.setupImage(picture.image(), QStringLiteral("clip"), properties);
    carrier.exportToClipboard();
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(offered);
    picture.postOpening([] { QGuiApplication::clipboard()->setText(QStringLiteral("someone else's")); });
    QByteArray png;
    {
        const SerialPixelLoops serial;
        png = offered->data("image/png");
    }
    EXPECT_FALSE(picture.drawnOnMainThread());
    EXPECT_TRUE(picture.opened());
    QImage read;
    ASSERT_TRUE(read.loadFromData(png, "PNG"));
    EXPECT_EQ(maxChannelDifference(read, gradientImage()), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "someone else's");
}

TEST_F(ExportDialogTest, ClipboardHoldsOneItemAsPngAndPdf)
{
    TExportDialog carrier;
    carrier.setupImage(image, QStringLiteral("clip"), properties);
    carrier.exportToClipboard();
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->formats(), (QStringList{"image/png", "application/pdf"}));
    QImage png;
    ASSERT_TRUE(png.loadFromData(offered->data("image/png"), "PNG"));
    EXPECT_EQ(maxChannelDifference(png, gradientImage()), 0);
    EXPECT_TRUE(offered->data("application/pdf").startsWith("%PDF-"));
}
