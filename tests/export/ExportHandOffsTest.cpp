/*
 * Runs the hand-offs of TExportDialog from the image to whatever receives it. Each one first
 * writes the picture to a file, under the next free number if the name is taken, and then passes
 * that file on: to a folder below Pictures, the wallpaper portal, an image viewer or a mail
 * program. If the file cannot be written, the hand-off stops at that alert; if there is no image,
 * it ends silently. Tests that need real processes swap in the desktop's launcher and let the
 * event loop run until the program has ended.
 */
#include "export/UExportDialog.h"

#include "platform/services/WatchedStart.h"
#include "support/fakes.h"
#include "support/standinprograms.h"
#include "support/testutils.h"
#include "support/writefailures.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

using Program = std::pair<QString, QStringList>;

class ExportHandOffs : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetFakes();
        // Files left from an earlier test would upset the exact listings, and the last test
        // expects the folder not to exist. Removing a folder that is not there succeeds too.
        ASSERT_TRUE(QDir(picturesFolder()).removeRecursively());
        carrier.setupImage(CGImageCreateWithQImage(gradientImage()), QStringLiteral("Beach"), {});
    }

    static QString picturesFolder() { return QDir::home().filePath(QStringLiteral("Pictures")); }
    static QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString tempFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/hand-off");
    }
    QString desktopImages() const { return home.file(QStringLiteral("data/qor lumavista/Desktop Images")); }

    // Declared before carrier, so it is set up before the dialog is built and goes after it.
    XdgSandbox home;
    TExportDialog carrier;
};

} // namespace

TEST_F(ExportHandOffs, PhotoLibraryGetsEachExportAsANewNumberedFile)
{
    carrier.exportToiPhoto();
    carrier.exportToiPhoto();
    // "Beach-2.png" sorts first because '-' comes before '.'. The first export keeps its name and
    // its file.
    EXPECT_EQ(filesIn(tempFolder()), (QStringList{"Beach-2.png", "Beach.png"}));
    EXPECT_EQ(filesIn(picturesFolder() + QStringLiteral("/qo-r luma Exports")),
              (QStringList{"Beach-2.png", "Beach.png"}));

    carrier.exportToAperture();
    EXPECT_EQ(filesIn(tempFolder()).size(), 3);
    // The number is 3 although this folder was empty: it is settled when the file is written to
    // the hand-off folder, where two already lie, and the copy keeps that name.
    EXPECT_EQ(filesIn(picturesFolder() + QStringLiteral("/qor luma Exports")), QStringList{"Beach-3.png"});
    EXPECT_TRUE(alerts().shown.isEmpty());
}

TEST_F(ExportHandOffs, DesktopPictureAndMailTakeAFileFromDesktopImages)
{
    wallpaperPortal().answer = WallpaperPortal::Answer::Done;
    carrier.exportToDesktop();
    EXPECT_EQ(wallpaperPortal().files, QStringList{desktopImages() + QStringLiteral("/Beach.png")});

    // Takes the name Beach-2.png, since the desktop picture above already left Beach.png in the
    // same folder.
    carrier.exportToMail();
    const QList<Program> expected{{"xdg-email",
                                   {"--utf8", "--subject", "A beautiful photo", "--body", "Enjoy:\n\n", "--attach",
                                    desktopImages() + QStringLiteral("/Beach-2.png")}}};
    EXPECT_EQ(launcher().started, expected);
    EXPECT_TRUE(alerts().shown.isEmpty());
}

// With the desktop's launcher: a viewer or mail program that fails says why
// on its standard error only, and the alert gives that reason and where the
// picture is; one that succeeds is not told.
TEST_F(ExportHandOffs, AHandOffWhoseProgramFailsIsToldWithWhereThePictureIs)
{
    const StandInPrograms programs;
    const DesktopLauncherInPlace desktop;
    const struct {
        const char* name;
        std::function<void(TExportDialog&)> handOff;
        QString program, headline, message, folder;
    } cases[] = {
        {"viewer", [](TExportDialog& d) { d.exportToPreviewApp(); }, "xdg-open", "Unable to show a preview",
         "I was unable to open the preview in an image viewer: xdg-open reported \"nothing here opens it\". Please "
         "install or choose an image viewer for PNG images, or open the picture yourself: it is at \"%1\".",
         tempFolder()},
        {"mail", [](TExportDialog& d) { d.exportToMail(); }, "xdg-email", "Unable to create mail message",
         "I was unable to open a new message in your mail program: xdg-email reported \"nothing here opens it\". "
         "Please install or choose a mail program, or attach the picture yourself: it is at \"%1\".",
         desktopImages()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text on standard error has to appear word for word in the alert, between the quotes
        // after the program's name.
        programs.add(c.program, "echo 'nothing here opens it' >&2\nexit 1\n");
        resetFakes();
        c.handOff(carrier);
        // The hand-off returns before the program has ended, so the alert can only come while
        // events are processed.
        ASSERT_TRUE(eventsUntil([] { return !alerts().shown.isEmpty(); }));
        ASSERT_EQ(alerts().shown.size(), 1);
        EXPECT_EQ(alerts().shown[0].headline, c.headline);
        // The two cases write to different folders, so each finds the plain name free for its
        // first file.
        const QString picture = c.folder + QStringLiteral("/Beach.png");
        EXPECT_EQ(alerts().shown[0].message, c.message.arg(picture));
        EXPECT_TRUE(QFile::exists(picture));

        programs.add(c.program, "exit 0\n");
        resetFakes();
        c.handOff(carrier);
        // Success shows no alert to wait for. Without waiting until no start is watched, the check
        // below would pass before the program had ended.
        ASSERT_TRUE(eventsUntil([] { return watchedStarts() == 0; }));
        EXPECT_TRUE(alerts().shown.isEmpty());
    }
}

// Without its file a hand-off ends at the writer's alert: no album entry, no
// desktop picture, no message without its picture.
TEST_F(ExportHandOffs, HandOffWithoutItsFileStopsAfterTheWritersAlert)
{
    const struct {
        const char* name;
        std::function<void(TExportDialog&)> handOff;
    } cases[] = {
        {"photo album", [](TExportDialog& d) { d.exportToiPhoto(); }},
        {"photo project", [](TExportDialog& d) { d.exportToAperture(); }},
        {"desktop picture", [](TExportDialog& d) { d.exportToDesktop(); }},
        {"mail", [](TExportDialog& d) { d.exportToMail(); }},
    };
    for (const auto& c : cases) {
        resetFakes();
        {
            // The limit makes writing the picture fail and is lifted before the checks.
            FileSizeLimit limit(64);
            c.handOff(carrier);
        }
        ASSERT_EQ(alerts().shown.size(), 1) << c.name;
        EXPECT_EQ(alerts().shown.front().headline, "Unable to export") << c.name;
        // Not even an empty folder may be made before the file exists.
        EXPECT_FALSE(QDir(picturesFolder()).exists()) << c.name;
        EXPECT_TRUE(wallpaperPortal().files.isEmpty()) << c.name;
        EXPECT_TRUE(launcher().started.isEmpty() && launcher().programs.isEmpty()) << c.name;
    }

    // Without an image there is nothing to hand off and nothing to report.
    TExportDialog empty;
    // Drops the alert of the last failed hand-off, which would otherwise be counted against the
    // empty dialog.
    resetFakes();
    empty.exportToiPhoto();
    empty.exportToMail();
    EXPECT_TRUE(alerts().shown.isEmpty());
    EXPECT_TRUE(launcher().started.isEmpty());
    EXPECT_FALSE(QDir(picturesFolder()).exists());
}
