/*
 * Drives the save, open, image and folder dialogs through fake file panels and checks what they
 * hand back. A test queues an answer, if it wants one, before it calls a dialog; the fakes record
 * the request, and the test then looks at the recorded title, name field or filter. The sandbox
 * holds a fixed set of items, so a filter can be judged by running it over their names. Output
 * arguments start with values that name nothing in the sandbox, which makes an unwanted write on
 * cancel visible.
 */
#include "toolkit/EasyFile_navigation.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Only the first two entries are filled and the other three are default ones. The count passed
// beside the array says how many entries take part.
const std::array<Str255, 5> kPng{Str255("png"), Str255("PNG")};

} // namespace

class EasyFileNavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recorded panels and queued answers live outside the fixture object, so they must be
        // cleared before each test or the next one would see them.
        testsupport::resetFakes();
        // The names cover a lower-case and a mixed-case extension, a file with no extension, and a
        // plain file that only looks like a bundle. The content "old" later shows whether a file
        // was touched.
        for (const char* name : {"a.png", "b.Png", "c.txt", "d", "e.jpg", "f.app"})
            write(name, "old");
        ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("sub")));
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(box.file(name));
        // A failed ASSERT returns from this helper only; the caller goes on with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& name)
    {
        QFile file(box.file(name));
        // The marker keeps an absent file apart from an empty one, which the test for a new file
        // depends on.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    void saveAs(const QString& name)
    {
        // Each queued URL answers one save panel, so this must run before the dialog call. With
        // nothing queued the dialog ends as cancelled.
        testsupport::filePanels().saveAnswers.push_back(QUrl::fromLocalFile(box.file(name)));
    }
    void choose(const QString& name)
    {
        // An open panel answers with a list of picks; here it holds a single URL.
        testsupport::filePanels().answers.push_back({QUrl::fromLocalFile(box.file(name))});
    }
    // What the last open panel shows of the sandbox's items.
    QStringList shownByLastPanel()
    {
        // Needs at least one open panel to have been shown, since back() on an empty list is not
        // allowed.
        const OpenPanelRequest& request = testsupport::filePanels().shown.back();
        QStringList shown;
        // No test creates ghost.txt, so it shows how a filter treats a path with nothing behind
        // it. A request without a filter counts as showing every name.
        for (const char* name : {"a.png", "b.Png", "c.txt", "d", "e.jpg", "f.app", "sub", "ghost.txt"})
            if (!request.filter || request.filter(box.file(name)))
                shown << name;
        return shown;
    }

    testsupport::Sandbox box;
    FSRef newFile{QStringLiteral("/kept-file")};
    FSRef folder{QStringLiteral("/kept-folder")};
    QString fileName = QStringLiteral("kept");
    bool replacing = false;
};

TEST_F(EasyFileNavigationTest, PutFileMakesANewEmptyFile)
{
    saveAs(QStringLiteral("crop.png"));
    ASSERT_TRUE(EASYFILE_PEASYNAVPUTFILE(QStringLiteral("Export as:"), QStringLiteral("crop"), QStringLiteral("png"),
                                         FOUR_CHAR_CODE("PNGf"), FOUR_CHAR_CODE("qorx"), newFile, folder, fileName,
                                         replacing));
    // The suggested name is joined from the two parts: "crop" and "png" give "crop.png".
    EXPECT_EQ(testsupport::filePanels().savesShown.back().nameFieldStringValue, QStringLiteral("crop.png"));
    EXPECT_EQ(folder.path, box.path());
    EXPECT_EQ(fileName, QStringLiteral("crop.png"));
    EXPECT_FALSE(replacing);
    EXPECT_EQ(newFile.path, box.file(QStringLiteral("crop.png")));
    // An empty result, not "(missing)", proves that the dialog itself created the file.
    EXPECT_EQ(read(QStringLiteral("crop.png")), QByteArray());
}

TEST_F(EasyFileNavigationTest, ReplacingKeepsTheOldFileForTheLaterWrite)
{
    saveAs(QStringLiteral("a.png"));
    ASSERT_TRUE(EASYFILE_PEASYNAVPUTFILE(QString(), QStringLiteral("a"), QStringLiteral("png"), 0, 0, newFile, folder,
                                         fileName, replacing));
    EXPECT_TRUE(replacing);
    EXPECT_EQ(newFile.path, box.file(QStringLiteral("a.png")));
    // The chosen file exists already, so the dialog only reports the replacement and must leave
    // the bytes alone.
    EXPECT_EQ(read(QStringLiteral("a.png")), QByteArray("old"));
}

TEST_F(EasyFileNavigationTest, CancellingLeavesEverythingAsItWas)
{
    // No answer is queued, so the panel is cancelled and the outputs must keep their starting
    // values.
    EXPECT_FALSE(EASYFILE_EASYNAVPUTFILE(QString(), QString(), QStringLiteral("png"), 0, 0, newFile, folder, fileName,
                                         replacing));
    EXPECT_TRUE(
        testsupport::filePanels().savesShown.back().nameFieldStringValue.isEmpty()); // no name without both parts
    EXPECT_EQ(newFile.path, QStringLiteral("/kept-file"));
    EXPECT_EQ(folder.path, QStringLiteral("/kept-folder"));
    EXPECT_EQ(fileName, QStringLiteral("kept"));

    for (const auto& open : {EASYFILE_EASYNAVGETIMAGE, EASYFILE_EASYNAVGETFOLDER, EASYFILE_EASYNAVGETFOLDERORBUNDLE})
        EXPECT_FALSE(open(QStringLiteral("Pick:"), newFile));
    EXPECT_EQ(newFile.path, QStringLiteral("/kept-file"));
}

TEST_F(EasyFileNavigationTest, TheFileFilterShowsTypesAndExtensions)
{
    struct Case {
        OSType type;
        std::array<Str255, 5> extensions;
        SInt16 count;
        // In the order of the names in shownByLastPanel, because list comparison depends on order.
        // With a count of 2, b.Png passes although kPng holds only "png" and "PNG", so case is
        // ignored; with a count of 0 the entries are not looked at and no plain file passes.
        QStringList shown;
    } cases[] = {
        {kEasyFileAnyType, kPng, 2, {"a.png", "b.Png", "c.txt", "d", "e.jpg", "f.app", "sub", "ghost.txt"}},
        {FOUR_CHAR_CODE("PNGf"), kPng, 2, {"a.png", "b.Png", "sub", "ghost.txt"}},
        {FOUR_CHAR_CODE("PNGf"), kPng, 0, {"sub", "ghost.txt"}},
        // An empty first entry shows every file that has an extension.
        {FOUR_CHAR_CODE("PNGf"), {Str255("")}, 1, {"a.png", "b.Png", "c.txt", "e.jpg", "f.app", "sub", "ghost.txt"}},
    };
    for (const Case& c : cases) {
        FSRef file;
        // No pick is queued and the result is not checked; the call serves to record a filter.
        EASYFILE_EASYNAVGETFILEFOROPEN(QStringLiteral("Open:"), c.type, 0, c.extensions, c.count, file);
        EXPECT_EQ(shownByLastPanel(), c.shown) << c.type << " " << c.count;
    }
}

TEST_F(EasyFileNavigationTest, TheImageAndFolderFiltersSortByType)
{
    FSRef file;
    EASYFILE_EASYNAVGETIMAGE(QStringLiteral("Pick an image"), file);
    EXPECT_EQ(testsupport::filePanels().shown.back().title, QStringLiteral("Pick an image"));
    // A file with no extension has no type, and an item that cannot be looked at is shown.
    EXPECT_EQ(shownByLastPanel(), QStringList({"a.png", "b.Png", "d", "e.jpg", "sub", "ghost.txt"}));

    // Calls the filter directly instead of through a panel. isDir() is false for both f.app and
    // ghost.app, so what separates them is that only f.app exists on disk.
    const auto folderOrBundle = [this](const char* name) {
        return EASYFILE_FOLDERORBUNDLEFILTERPROC(AEDescFromFSRef(FSRef{box.file(name)}),
                                                 NavFileOrFolderInfo{QFileInfo(box.file(name)).isDir()}, nullptr,
                                                 kNavFilteringBrowserList);
    };
    EXPECT_TRUE(folderOrBundle("sub"));
    EXPECT_TRUE(folderOrBundle("f.app"));
    EXPECT_FALSE(folderOrBundle("e.jpg"));
    EXPECT_FALSE(folderOrBundle("ghost.app"));
}

TEST_F(EasyFileNavigationTest, OpenDialogsHandBackTheFirstPick)
{
    choose(QStringLiteral("e.jpg"));
    FSRef file;
    ASSERT_TRUE(EASYFILE_EASYNAVGETFILE(QStringLiteral("Open a picture"), kEasyFileAnyType, 0, kPng, 2, true, file));
    EXPECT_EQ(file.path, box.file(QStringLiteral("e.jpg")));
    const OpenPanelRequest& request = testsupport::filePanels().shown.back();
    EXPECT_EQ(request.title, QStringLiteral("Open a picture"));
    EXPECT_FALSE(request.filter); // every type: no filter
    EXPECT_FALSE(request.allowsMultipleSelection);

    for (const auto& open : {EASYFILE_EASYNAVGETFOLDER, EASYFILE_EASYNAVGETFOLDERORBUNDLE}) {
        // Each dialog uses up one answer, so a new one is queued on every pass.
        choose(QStringLiteral("sub"));
        // A fresh reference per pass keeps the first dialog's result from satisfying the check on
        // the second.
        FSRef picked;
        ASSERT_TRUE(open(QStringLiteral("Folder:"), picked));
        EXPECT_EQ(picked.path, box.file(QStringLiteral("sub")));
        EXPECT_TRUE(testsupport::filePanels().shown.back().choosesFolders);
        EXPECT_TRUE(testsupport::filePanels().shown.back().title.isEmpty()); // the prompt is not shown
    }
}
