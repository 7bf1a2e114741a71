/*
 * Checks that exporting to an album or a project copies the picture into a folder of that name
 * under Pictures. Sources are written to the sandbox, imported, and then looked up in the
 * destination by name and contents. SetUp removes the Pictures folder, so a test sees only folders
 * made during its own run.
 */
#include "export/COApertureIntegration.h"
#include "export/COiPhotoIntegration.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString picturesFolder() { return QDir::home().filePath("Pictures"); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    // ASSERT_TRUE needs a void function and leaves only this helper; the calling test goes on.
    // Missing parent folders are not created.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PhotoLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        // Deletes Pictures under the home folder of the running process, so the tests must run
        // with a home directory that may be emptied. A folder that doesn't exist counts as
        // removed.
        ASSERT_TRUE(QDir(picturesFolder()).removeRecursively());
    }
    testsupport::Sandbox sandbox;
};

} // namespace

TEST_F(PhotoLibrary, AlbumAndProjectAreFoldersAndASecondExportIsNumbered)
{
    const QString first = sandbox.file("crop.png");
    writeFile(first, "first");
    // Both sources are called crop.png, so the second import collides with the first by name
    // although it comes from another folder.
    const QString second = sandbox.file("second/crop.png");
    QDir(sandbox.path()).mkpath("second");
    writeFile(second, "second");

    COIPHOTOINTEGRATION_ENSUREIPHOTOHASALBUM("qo/r luma Exports");
    // The slash in the album name becomes a dash; kept as it was, it would split the name into two
    // nested folders.
    const QString album = picturesFolder() + "/qo-r luma Exports";
    EXPECT_TRUE(QDir(album).exists());
    COIPHOTOINTEGRATION_IMPORTIMAGEINTOIPHOTOALBUM(first, "qo/r luma Exports");
    COIPHOTOINTEGRATION_ENSUREIPHOTOHASALBUM("qo/r luma Exports"); // an existing album changes nothing
    COIPHOTOINTEGRATION_IMPORTIMAGEINTOIPHOTOALBUM(second, "qo/r luma Exports");
    // The list is sorted by name, and "-" sorts before ".", so the numbered copy comes first.
    EXPECT_EQ(QDir(album).entryList(QDir::Files), QStringList({"crop-2.png", "crop.png"}));
    EXPECT_EQ(readFile(album + "/crop.png"), "first");
    EXPECT_EQ(readFile(album + "/crop-2.png"), "second");

    // The project is made by the import when nobody asked for it first.
    COAPERTUREINTEGRATION_IMPORTIMAGEINTOAPERTUREPROJECT(first, "qor luma Exports");
    // The project name has no slash or dash, so this is a different folder from the album's and
    // the copy needs no number.
    EXPECT_EQ(readFile(picturesFolder() + "/qor luma Exports/crop.png"), "first");
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(PhotoLibrary, NoFileMeansNoImportAndNoAlert)
{
    COIPHOTOINTEGRATION_IMPORTIMAGEINTOIPHOTOALBUM(QString(), "qo/r luma Exports");
    COAPERTUREINTEGRATION_IMPORTIMAGEINTOAPERTUREPROJECT(QString(), "qor luma Exports");
    // Even Pictures is missing, so an empty path is turned away before any folder is made.
    EXPECT_FALSE(QDir(picturesFolder()).exists());
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(PhotoLibrary, FailuresAreReportedAndLeaveNothingBehind)
{
    // The source has gone.
    COIPHOTOINTEGRATION_IMPORTIMAGEINTOIPHOTOALBUM(sandbox.file("gone.png"), "qo/r luma Exports");
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(sandbox.file("gone.png")));
    // Also holds if the album folder doesn't exist, because entryList is then empty; what matters
    // is that no partial copy remains.
    EXPECT_TRUE(QDir(picturesFolder() + "/qo-r luma Exports").entryList(QDir::Files).isEmpty());

    // A file stands where the project's folder would be.
    testsupport::resetFakes();
    // Relies on the failed import above having already created Pictures, as writeFile can't make
    // it.
    writeFile(picturesFolder() + "/qor luma Exports", "not a folder");
    const QString picture = sandbox.file("crop.png");
    writeFile(picture, "bytes");
    COAPERTUREINTEGRATION_ENSUREAPERTUREHASPROJECT("qor luma Exports");
    COAPERTUREINTEGRATION_IMPORTIMAGEINTOAPERTUREPROJECT(picture, "qor luma Exports");
    // Both calls report the blocked folder on their own: the first alert names the project, the
    // second the picture that wasn't imported.
    ASSERT_EQ(testsupport::alerts().shown.size(), 2);
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains("project \"qor luma Exports\""));
    EXPECT_TRUE(testsupport::alerts().shown[1].message.contains(picture));
}
