/*
 * Writes a small gradient image through COWRITEGRAPHICS_WRITEIMAGETOFILE into a sandbox and checks
 * the returned flag, the files on disk and the alerts together. Good files are read back with vips
 * and exiftool instead of the writer's own code. Failures are provoked with permissions, a folder
 * or socket as target, a file-size limit and an unsupported type. In those cases the call must
 * return false, report one alert and leave no partial file, while an older file keeps its content.
 */
#include "export/COwriteGraphics.h"

#include "platform/appkit/NSApplicationStart.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/UTCoreTypes.h"

#include "support/fakes.h"
#include "support/readback.h"
#include "support/specialfiles.h"
#include "support/testutils.h"
#include "support/writefailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Headline for a target that cannot be opened for writing; kUnableToFinish covers what goes wrong
// after that check.
const QString kUnableToExport = QStringLiteral("Unable to export");
const QString kUnableToFinish = QStringLiteral("Unable to Finish Image");

class WriteImageToFile : public ::testing::Test {
protected:
    void SetUp() override { resetFakes(); }

    // The vertical resolution comes before the horizontal one, as in the function called. Both are
    // floats, so a swap would compile without notice.
    bool write(const QString& path, const QVariantMap& properties = {}, const QString& type = kUTTypePNG,
               bool alpha = false, float vertical = 98.0f, float horizontal = 98.0f)
    {
        return COWRITEGRAPHICS_WRITEIMAGETOFILE(image, properties, type, alpha, vertical, horizontal,
                                                QUrl::fromLocalFile(path));
    }

    // Comparing the whole list checks the number of alerts along with their text.
    QStringList headlines() const
    {
        QStringList shown;
        for (const AlertRequest& request : alerts().shown)
            shown << request.headline;
        return shown;
    }

    // A file that cannot be opened reads as empty, so the tests compare with text that is not
    // empty.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A short write counts as failure too, so a test stops before it relies on an incomplete file.
    static bool putFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    Sandbox sandbox;
    CGImageRef image = CGImageCreateWithQImage(gradientImage());
};

TEST_F(WriteImageToFile, CreatesANewFileWithResolutionsInTheirOrderAndTheMetadata)
{
    if (!haveTool("vips") || !haveTool("exiftool"))
        GTEST_SKIP() << "vips and exiftool are needed (scripts/install-deps)";
    const QString path = sandbox.file("crop.tif");
    const QVariantMap properties{{kCGImagePropertyOrientation, 1},
                                 {kCGImagePropertyTIFFDictionary, QVariantMap{{"Make", "Maker"}}}};
    ASSERT_TRUE(write(path, properties, kUTTypeTIFF, true, 150.0f, 300.0f));
    EXPECT_TRUE(alerts().shown.isEmpty());

    const auto read = readWithVips(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->image.size(), QSize(47, 33));
    EXPECT_EQ(read->bands, 4);
    // The horizontal value was passed last, so 300 belongs to X and 150 to Y; two different
    // numbers are needed to notice a swap.
    EXPECT_NEAR(read->dpiX, 300.0, 0.1);
    EXPECT_NEAR(read->dpiY, 150.0, 0.1);
    const QVariantMap tags = exiftoolTags(path);
    EXPECT_EQ(tags.value("IFD0:Make").toString(), "Maker");
    // The caller passed no Software tag: the writer adds it beside the caller's own Make.
    EXPECT_EQ(tags.value("IFD0:Software").toString(), "qo/r luma vista 2.1.2");
}

// The alpha flag only ever adds alpha; a dictionary's own value stays when it is not set.
TEST_F(WriteImageToFile, AlphaComesFromTheFlagOrTheCallersDictionary)
{
    if (!haveTool("vips"))
        GTEST_SKIP() << "vips is needed (scripts/install-deps)";
    // An invalid QVariant means the key is left out of the dictionary. Three bands are colour
    // alone and four include alpha, so {true, false, 4} shows the flag winning over a dictionary
    // that says no.
    struct Case {
        bool flag;
        QVariant dictionaryAlpha;
        int bands;
    } cases[] = {
        {false, QVariant(), 3}, {true, QVariant(), 4}, {false, true, 4}, {false, false, 3}, {true, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("flag %1, dictionary %2").arg(c.flag).arg(c.dictionaryAlpha.toString()).toStdString());
        QVariantMap properties;
        if (c.dictionaryAlpha.isValid())
            properties.insert(kCGImagePropertyHasAlpha, c.dictionaryAlpha);
        // The same path serves each case, so from the second one on this also replaces an existing
        // file.
        const QString path = sandbox.file("alpha.png");
        ASSERT_TRUE(write(path, properties, kUTTypePNG, c.flag));
        const auto read = readWithVips(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->bands, c.bands);
    }
}

TEST_F(WriteImageToFile, ALockedFileIsRefusedAndKept)
{
    const QString path = sandbox.file("locked.png");
    ASSERT_TRUE(putFile(path, "the user's locked picture"));
    // Only the file is read-only while its folder stays writable, so a replacement could still be
    // put in its place. The refusal has to come from looking at the file itself.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(write(path));
    EXPECT_EQ(headlines(), QStringList{kUnableToExport});
    // value(0) gives a default request when no alert was shown, so a missing alert fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(alerts().shown.value(0).message,
              QStringLiteral("I do not have sufficient permissions to write to this file. It may be in use, locked, "
                             "write protected, or otherwise not accessibe.\r\rPlease try again after resolving the "
                             "access restrictions (%1)")
                  .arg(qt_error_string(EACCES)));
    EXPECT_EQ(contents(path), "the user's locked picture");
}

// What the system said when the target would not open for writing follows the
// specified text, as for the other failures; the target stays.
TEST_F(WriteImageToFile, ATargetThatWillNotOpenForWritingIsNamedWithItsCause)
{
    const QString folder = sandbox.file("folder.png");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString socketPath = sandbox.file("socket.png");
    const BoundSocket socket(socketPath);
    ASSERT_TRUE(socket.bound());
    const struct {
        QString path;
        int error;
    } cases[] = {
        {folder, EISDIR}, {socketPath, ENXIO}, // opening a socket fails in the system, as on a read-only file system
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        resetFakes();
        EXPECT_FALSE(write(c.path));
        EXPECT_EQ(headlines(), QStringList{kUnableToExport});
        EXPECT_TRUE(alerts().shown.value(0).message.endsWith(
            QStringLiteral("after resolving the access restrictions (%1)").arg(qt_error_string(c.error))))
            << alerts().shown.value(0).message.toStdString();
        // Neither a folder nor a socket is a regular file, so this would fail if the export had
        // been put in their place.
        EXPECT_FALSE(QFileInfo(c.path).isFile());
    }
}

// The old file stays byte for byte and the failure is reported, not passed off as success.
TEST_F(WriteImageToFile, AFailedWriteIntoAReadOnlyFolderKeepsTheOldFile)
{
    const QString path = sandbox.file("crop.png");
    ASSERT_TRUE(putFile(path, "yesterday's export"));
    // The old file itself stays writable, so the check of the target passes and the failure comes
    // later, from the folder. That is why the headline is "Unable to Finish Image" here.
    setFolderWritable(sandbox.path(), false);
    // Starts as true, so the check for false passes only if the call really returned it.
    bool written = true;
    {
        PermissionsEnforced enforced;
        written = write(path);
    }
    // The sandbox has to be writable again before it can be cleared away.
    setFolderWritable(sandbox.path(), true);
    EXPECT_FALSE(written);
    EXPECT_EQ(headlines(), QStringList{kUnableToFinish});
    // The specified text, then what the system said.
    EXPECT_EQ(alerts().shown.value(0).message,
              QStringLiteral("I was unable to export to the chosen file type: finalizing the image prior to writing "
                             "failed. Out of memory suspected. (%1)")
                  .arg(qt_error_string(EACCES)));
    EXPECT_EQ(contents(path), "yesterday's export");
    // The listing must hold the old file alone, with no half-written one beside it.
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files), QStringList{"crop.png"});
}

// The size limit stands in for a full disk.
TEST_F(WriteImageToFile, AFullDiskIsNamedAfterTheSpecifiedText)
{
    const QString path = sandbox.file("full.png");
    bool written = true;
    {
        // 64 bytes are too few for the image, so writing fails with EFBIG. The block ends the
        // limit before the checks run.
        FileSizeLimit limit(64);
        written = write(path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(headlines(), QStringList{kUnableToFinish});
    EXPECT_TRUE(alerts().shown.value(0).message.endsWith(
        QStringLiteral("Out of memory suspected. (%1)").arg(qt_error_string(EFBIG))))
        << alerts().shown.value(0).message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Under a file-size limit (ulimit -f) the system ends a program whose write goes
// past it, unless the program's start said otherwise: then the export fails with
// its reason and the program goes on. The child answers by its exit status
// alone, since the limit holds for the file its error output is captured in.
TEST(FileSizeLimitDeathTest, AnExportPastTheLimitIsReportedAndTheProgramGoesOn)
{
    // In this style the child runs the test program anew up to the statement below, instead of
    // going on from a fork. It therefore makes a sandbox of its own, which it has to remove
    // itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Sandbox sandbox;
    const CGImageRef image = CGImageCreateWithQImage(gradientImage());
    // The order in the child matters: the default action for SIGXFSZ, which ends the process, is
    // restored first, then NSApplicationPrepareProcess has to change it before the limit is met.
    // Status 0 needs a false result, one alert ending in the EFBIG text and no file left; a child
    // ended by the signal does not exit with a status at all.
    EXPECT_EXIT(
        {
            // As any program starts, whatever the test runner chose.
            std::signal(SIGXFSZ, SIG_DFL);
            NSApplicationPrepareProcess();
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &limit);
            const QString path = sandbox.file("limited.png");
            const bool written =
                COWRITEGRAPHICS_WRITEIMAGETOFILE(image, {}, kUTTypePNG, false, 72.0f, 72.0f, QUrl::fromLocalFile(path));
            const bool named =
                alerts().shown.size() == 1
                && alerts().shown[0].message.endsWith(QStringLiteral("(%1)").arg(qt_error_string(EFBIG)));
            const bool kept = !written && named && !QFileInfo::exists(path);
            QDir(sandbox.path()).removeRecursively(); // no destructor runs after _Exit
            std::_Exit(kept ? EXIT_SUCCESS : EXIT_FAILURE);
        },
        ::testing::ExitedWithCode(EXIT_SUCCESS), "");
}

TEST_F(WriteImageToFile, ATypeWithoutADestinationWritesNothing)
{
    // The URL and the image are fine here; only the type cannot be written, and that must show
    // before any file is created.
    EXPECT_FALSE(write(sandbox.file("crop.pct"), {}, QStringLiteral("com.apple.pict")));
    EXPECT_EQ(headlines(), QStringList{kUnableToFinish});
    EXPECT_TRUE(QDir(sandbox.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(WriteImageToFile, NoUrlOrNoImageAnswersFalseSilently)
{
    // A missing URL or image is a call with nothing to do rather than a failed export, so the user
    // is told nothing.
    EXPECT_FALSE(COWRITEGRAPHICS_WRITEIMAGETOFILE(image, {}, kUTTypePNG, false, 98.0f, 98.0f, QUrl()));
    EXPECT_FALSE(COWRITEGRAPHICS_WRITEIMAGETOFILE(nullptr, {}, kUTTypePNG, false, 98.0f, 98.0f,
                                                  QUrl::fromLocalFile(sandbox.file("x.png"))));
    EXPECT_TRUE(alerts().shown.isEmpty());
    EXPECT_TRUE(QDir(sandbox.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
