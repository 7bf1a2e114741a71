/*
 * Checks that pictures reach disk in the expected format, and that a refused or failed write
 * leaves the target as it was and tells the user. The tests write to sandbox paths, either copied
 * fixtures or new names, then judge the result by reading the file back as well as by the returned
 * bool. Alerts and save panels go to fakes that record what would have been shown. That record is
 * reached through free functions and not held by the fixture, so it has to be reset before a test
 * counts anything in it.
 */
#include "export/writegraphics.h"

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/UTCoreTypes.h"
#include "platform/quartz/PixelRows.h"
#include "toolkit/commonprocs_gworlds.h"

#include "support/fakes.h"
#include "support/gatedpicture.h"
#include "support/readback.h"
#include "support/testutils.h"
#include "support/writefailures.h"

#include <QFile>

#include <cerrno>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class Writegraphics : public ::testing::Test {
protected:
    void SetUp() override { resetFakes(); }

    QString copyFixture(const char* fixture, const char* as)
    {
        const QString path = sandbox.file(QString::fromLatin1(as));
        EXPECT_TRUE(QFile::copy(fixturePath(QString::fromLatin1(fixture)), path));
        // QFile::copy carries over the fixture's permissions, so a read-only fixture would give a
        // copy that can't be opened for writing. Setting a fixed mode also gives the tests a known
        // starting point when they check that an overwrite keeps the permissions.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        return path;
    }
    static QByteArray contents(const QString& path)
    {
        // A file that can't be opened gives the same empty array as an empty file, so a
        // before-and-after comparison means something only if copyFixture succeeded.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString typeOf(const QString& path)
    {
        // The type comes from the bytes and not from the extension: the tests below get PNG back
        // for a file called shot.jpg.
        return CGImageSourceGetType(CGImageSourceCreateWithURL(QUrl::fromLocalFile(path)));
    }
    // An alert without a headline is listed by its message, so a comparison with the expected list
    // also catches unexpected alerts of that kind.
    QStringList headlines() const
    {
        QStringList shown;
        for (const AlertRequest& request : alerts().shown)
            shown << (request.headline.isEmpty() ? request.message : request.headline);
        return shown;
    }

    Sandbox sandbox;
    // Built anew for each test, before SetUp runs. The default gradient is 47 by 33 pixels, which
    // is where the sizes expected below come from.
    CGImageRef image = CGImageCreateWithQImage(gradientImage());
};

TEST_F(Writegraphics, OverwritingAJpegWrites72DpiWithoutTheOldMetadata)
{
    if (!haveTool("exiftool"))
        GTEST_SKIP() << "exiftool is not installed";
    const QString path = copyFixture("metadata.jpg", "photo.jpg");
    // Read before the overwrite, so that the last check compares the new file with the state of
    // the old one.
    const QFile::Permissions permissions = QFile::permissions(path);
    ASSERT_TRUE(WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(QUrl::fromLocalFile(path), image));
    EXPECT_TRUE(alerts().shown.isEmpty());
    EXPECT_EQ(typeOf(path), kUTTypeJPEG);
    const QVariantMap tags = exiftoolTags(path);
    EXPECT_EQ(tags.value("File:ImageWidth").toInt(), 47);
    EXPECT_EQ(tags.value("JFIF:XResolution").toInt(), 72);
    EXPECT_FALSE(tags.contains("IFD0:Make"));
    EXPECT_FALSE(tags.contains("GPS:GPSLatitude"));
    // A missing orientation tag counts as 1, upright. The test therefore accepts a file without
    // the tag as well as one that states 1, but not a rotation left over from the old picture.
    EXPECT_EQ(tags.value("IFD0:Orientation", 1).toInt(), 1);
    EXPECT_EQ(QFile::permissions(path), permissions);
}

TEST_F(Writegraphics, TheContentsPickTheFormatBeforeTheName)
{
    // PNG bytes under a .jpg name: choosing by name would turn the file into a JPEG, choosing by
    // contents keeps it a PNG.
    const QString path = copyFixture("png-with-jpeg-extension.jpg", "shot.jpg");
    ASSERT_TRUE(WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(QUrl::fromLocalFile(path), image));
    EXPECT_EQ(typeOf(path), kUTTypePNG);
    const QString tiff = copyFixture("multipage.tif", "scan.tiff");
    ASSERT_TRUE(WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(QUrl::fromLocalFile(tiff), image));
    EXPECT_EQ(typeOf(tiff), kUTTypeTIFF);
}

TEST_F(Writegraphics, TheOverwriteIsEncodedAndWrittenWhileTheMainThreadGoesOn)
{
    const QString path = copyFixture("format-alpha.png", "photo.png");
    GatedPicture picture(gradientImage());
    // Must come before the overwrite, because that call returns only when the file is finished;
    // the picture is loaded straight afterwards with no further waiting.
    picture.postOpening();
    {
        // The block limits the serial mode to the overwrite itself; the checks after it run with
        // the normal setting.
        const SerialPixelLoops serial;
        ASSERT_TRUE(WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(QUrl::fromLocalFile(path), picture.image()));
    }
    EXPECT_FALSE(picture.drawnOnMainThread());
    EXPECT_TRUE(picture.opened());
    QImage written;
    ASSERT_TRUE(written.load(path, "PNG"));
    EXPECT_EQ(written.size(), QSize(47, 33));
}

TEST_F(Writegraphics, FilesThatCannotBeOverwrittenStayAsTheyWere)
{
    // The first two rows hold TIFF data that could be overwritten under a .tiff name, so here the
    // raw extension overrules the contents, in upper case too. In the last row neither the
    // contents nor the name leads to an image type.
    const struct {
        const char* fixture;
        const char* name;
        const char* headline;
    } cases[] = {
        {"multipage.tif", "camera.nef", "Unable to Resolve Image Type"}, // raw, TIFF inside
        {"multipage.tif", "camera.DNG", "Unable to Resolve Image Type"},
        {"corrupted.pdf", "notes.txt", "Unable to Resolve Image Type"},
    };
    for (const auto& c : cases) {
        // Without a reset per row, headlines() would still hold the alerts of earlier rows and the
        // one-entry comparison would fail from the second row on.
        resetFakes();
        const QString path = copyFixture(c.fixture, c.name);
        const QByteArray before = contents(path);
        EXPECT_FALSE(WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(QUrl::fromLocalFile(path), image)) << c.name;
        EXPECT_EQ(headlines(), QStringList{c.headline}) << c.name;
        EXPECT_EQ(contents(path), before) << c.name;
    }

    resetFakes();
    const QUrl gone = QUrl::fromLocalFile(sandbox.file("gone.jpg"));
    EXPECT_FALSE(WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(gone, image));
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown.front().headline, QStringLiteral("Lost file"));
    // The message quotes the whole URL, scheme included, and not the local path.
    EXPECT_EQ(alerts().shown.front().message,
              QStringLiteral("I seem to have lost the file ") + gone.toString() + QStringLiteral(". Writing aborted."));

    resetFakes();
    // The file is still missing here, yet no "Lost file" alert appears: a null image is turned
    // away before the file is looked for. An empty URL is refused just as silently.
    EXPECT_FALSE(WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(gone, nullptr));
    EXPECT_FALSE(WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(QUrl(), image));
    EXPECT_TRUE(alerts().shown.isEmpty());
}

// The size limit stands in for a full disk: the alert keeps its text and
// appends what the system said.
TEST_F(Writegraphics, AFailedEncodeReportsFalseAndKeepsTheOriginal)
{
    const QString path = copyFixture("format-alpha.png", "big.png");
    const QByteArray before = contents(path);
    const CGImageRef large = CGImageCreateWithQImage(gradientImage(900, 700));
    {
        // The limit ends with the block, before the file is read back. The larger 900 by 700
        // picture makes sure that the encoded data runs past it.
        FileSizeLimit limit(64);
        EXPECT_FALSE(WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(QUrl::fromLocalFile(path), large));
    }
    EXPECT_EQ(contents(path), before);
    ASSERT_EQ(alerts().shown.size(), 1);
    // EFBIG is the system's error for a write beyond the file size limit. The fixed sentence
    // speaks of memory, so the real cause shows only in the parentheses.
    EXPECT_EQ(alerts().shown.front().message,
              QStringLiteral("Unable to export to PNG: Unable to finalize image prior to writing. Out of memory. (%1)")
                  .arg(qt_error_string(EFBIG)));
}

TEST_F(Writegraphics, WritersByFormatCode)
{
    // Codes are four characters long, so shorter ones are padded with a space, as in "PNG ". A
    // null type marks a format that can't be written: the call must return false, create no file
    // and raise exactly one alert.
    const struct {
        const char* code;
        const char* file;
        QString written; // null: the row's failure message
    } cases[] = {
        {"PNG ", "a.png", kUTTypePNG}, {"JPEG", "a.jpg", kUTTypeJPEG},      {"TIFF", "a.tif", kUTTypeTIFF},
        {"BMP ", "a.bmp", kUTTypeBMP}, {"PSD ", "a.psd", kUTTypePhotoshop}, {"JP2K", "a.jp2", kUTTypeJPEG2000},
        {"GIF ", "a.gif", kUTTypeGIF}, {"PICT", "a.pct", QString()},        {"CR2 ", "a.cr2", QString()},
    };
    for (const auto& c : cases) {
        resetFakes();
        const QString path = sandbox.file(QString::fromLatin1(c.file));
        const bool written =
            WRITEGRAPHICS_SAVEIMAGETOFILE(image, "x", FOUR_CHAR_CODE(c.code), true, 72, 72, QUrl::fromLocalFile(path));
        EXPECT_EQ(written, !c.written.isNull()) << c.code;
        if (written) {
            EXPECT_EQ(typeOf(path), c.written) << c.code;
        } else {
            EXPECT_FALSE(QFile::exists(path)) << c.code;
            ASSERT_EQ(alerts().shown.size(), 1) << c.code;
            EXPECT_TRUE(alerts().shown.front().message.startsWith(QStringLiteral("Unable to export to "))) << c.code;
        }
    }
    EXPECT_TRUE(WRITEGRAPHICS_SAVEIMAGETOFILE(image, "x", FOUR_CHAR_CODE("PDF "), false, 72, 72,
                                              QUrl::fromLocalFile(sandbox.file("a.pdf"))));
    // Checked by its leading bytes and not through typeOf like the rows above.
    EXPECT_TRUE(contents(sandbox.file("a.pdf")).startsWith("%PDF"));
    EXPECT_FALSE(WRITEGRAPHICS_SAVEIMAGETOFILE(image, "x", FOUR_CHAR_CODE("WEBP"), false, 72, 72,
                                               QUrl::fromLocalFile(sandbox.file("a.webp"))));
}

TEST_F(Writegraphics, WithoutAUrlTheUserPicksTheFile)
{
    // No answer is queued, so the fake panel acts as cancelled: the call returns false without an
    // alert. The suggested name has its extension replaced to suit the format, so "holiday.jpeg"
    // becomes "holiday.png" and not "holiday.jpeg.png".
    EXPECT_FALSE(WRITEGRAPHICS_SAVEIMAGETOFILE(image, "holiday.jpeg", FOUR_CHAR_CODE("PNG "), false, 72, 72, QUrl()));
    ASSERT_EQ(filePanels().savesShown.size(), 1);
    EXPECT_EQ(filePanels().savesShown.front().nameFieldStringValue, QStringLiteral("holiday.png"));
    EXPECT_TRUE(alerts().shown.isEmpty()); // cancelled

    // Answers are queued before the call that uses them.
    filePanels().saveAnswers.push_back(QUrl::fromLocalFile(sandbox.file("picked.png")));
    EXPECT_TRUE(WRITEGRAPHICS_SAVEIMAGETOFILE(image, "holiday", FOUR_CHAR_CODE("PNG "), true, 72, 72, QUrl()));
    EXPECT_EQ(typeOf(sandbox.file("picked.png")), kUTTypePNG);

    filePanels().saveAnswers.push_back(QUrl::fromLocalFile(sandbox.file("nothing.jpg")));
    EXPECT_FALSE(WRITEGRAPHICS_SAVEIMAGEASJPG(nullptr, "nothing", false, 72, 72, QUrl()));
    // Nothing was reset since the start of the test, so the single entry also shows that the
    // successful save raised no alert.
    EXPECT_EQ(headlines(), QStringList{"Aborted Writing To File"});
}

TEST_F(Writegraphics, WorldsAreWrittenThroughTheirImage)
{
    const GWorldPtr world = COMMONPROCS_ALLOCATEGWORLD(20, 10);
    // Colour channels have 16 bits here, so 0xFFFF is full red and reads back as 255 in the 8-bit
    // PNG.
    COMMONPROCS_CLEARGW(world.get(), {0xFFFF, 0, 0});
    const QString path = sandbox.file("world.png");
    ASSERT_TRUE(WRITEGRAPHICS_SAVEGWTOFILE(world.get(), "world", FOUR_CHAR_CODE("PNG "), false, 72, 72,
                                           QUrl::fromLocalFile(path)));
    const QImage written(path);
    EXPECT_EQ(written.size(), QSize(20, 10));
    EXPECT_EQ(written.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_FALSE(WRITEGRAPHICS_SAVEGWASPNG(nullptr, "none", false, 72, 72, QUrl::fromLocalFile(path)));
}

} // namespace
