/*
 * Drives the Launch Services calls against real files in a sandbox and a fake launcher that
 * records what it was asked to open. Items are created first, turned into an FSRef by path, then
 * queried for their flags or opened; the launcher's lists show which URLs went out and with which
 * application.
 */
#include "platform/services/LaunchServices.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

class LaunchServicesTest : public ::testing::Test {
protected:
    // The launcher's records are shared by all tests, so they are cleared here for the counts
    // below to start from zero.
    void SetUp() override { testsupport::resetFakes(); }
    FSRef refOf(const QString& name)
    {
        FSRef ref;
        EXPECT_EQ(FSPathMakeRef(box.file(name), &ref), noErr);
        return ref;
    }
    testsupport::XdgSandbox box;
};

TEST_F(LaunchServicesTest, ItemFlagsTellFoldersApplicationsAndLinks)
{
    QDir dir(box.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("plain")) && dir.mkdir(QStringLiteral("Tool.app")));
    // Opening for writing creates the file, empty; the temporary QFile closes it at the end of the
    // statement.
    QFile(box.file(QStringLiteral("x.desktop"))).open(QIODevice::WriteOnly);
    QFile(box.file(QStringLiteral("photo.jpg"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("plain")), box.file(QStringLiteral("alias"))));
    struct Case {
        const char* name;
        UInt32 flags;
    } cases[] = {
        {"plain", kLSItemInfoIsContainer},
        {"Tool.app", kLSItemInfoIsContainer | kLSItemInfoIsApplication | kLSItemInfoIsPackage},
        {"x.desktop", kLSItemInfoIsApplication},
        {"photo.jpg", 0},
        {"alias", kLSItemInfoIsAliasFile},
    };
    // The link to a folder reports only that it is an alias: its target's container flag must not
    // show through.
    for (const Case& c : cases) {
        // Starts with bits set, so that the 0 expected for photo.jpg has to be written by the
        // call.
        UInt32 flags = 0xFFFF;
        ASSERT_EQ(LSCopyItemInfoForRef(refOf(QString::fromLatin1(c.name)), &flags), noErr);
        EXPECT_EQ(flags, c.flags) << c.name;
    }
}

TEST_F(LaunchServicesTest, OpensItemsThroughTheLauncher)
{
    QFile(box.file(QStringLiteral("a.png"))).open(QIODevice::WriteOnly);
    const FSRef doc = refOf(QStringLiteral("a.png"));
    EXPECT_EQ(LSOpenFSRef(doc, {}), noErr);
    ASSERT_EQ(testsupport::launcher().urls.size(), 1);
    EXPECT_EQ(testsupport::launcher().urls.front(), QUrl::fromLocalFile(doc.path));

    QFile(box.file(QStringLiteral("viewer.desktop"))).open(QIODevice::WriteOnly);
    const FSRef app = refOf(QStringLiteral("viewer.desktop"));
    LSLaunchFSRefSpec spec;
    // The spec keeps only a pointer, so app must outlive it.
    spec.appRef = &app;
    spec.itemRefs = {doc};
    EXPECT_EQ(LSOpenFromRefSpec(spec, {}), noErr);
    ASSERT_EQ(testsupport::launcher().openedWith.size(), 1);
    EXPECT_EQ(testsupport::launcher().openedWith.front().first, app.path);
    EXPECT_EQ(testsupport::launcher().openedWith.front().second, QList<QUrl>{QUrl::fromLocalFile(doc.path)});

    FSRef none;
    EXPECT_EQ(LSFindApplicationForInfo(QStringLiteral("org.example.no-such-viewer"), &none), kLSApplicationNotFoundErr);
    // An identifier shaped like a path gets the same answer as an unknown one.
    EXPECT_EQ(LSFindApplicationForInfo(QStringLiteral("../../etc/passwd"), &none), kLSApplicationNotFoundErr);
}

TEST_F(LaunchServicesTest, ABuiltInResourceOpensFromAPrivateCopy)
{
    EXPECT_EQ(LSOpenCFURLRef(QUrl(QStringLiteral("qrc:/texts/README.txt")), {}), noErr);
    ASSERT_EQ(testsupport::launcher().urls.size(), 1);
    // A launcher needs a file on disk, so the URL it received names a copy, whose bytes must match
    // the resource.
    const QString copy = testsupport::launcher().urls.front().toLocalFile();
    ASSERT_TRUE(copy.startsWith(box.path()));
    QFile a(copy), b(QStringLiteral(":/texts/README.txt"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_EQ(LSOpenCFURLRef(QUrl(QStringLiteral("qrc:/texts/missing.txt")), {}), fnfErr);
    // Still the one from before: the missing resource never reached the launcher.
    EXPECT_EQ(testsupport::launcher().urls.size(), 1);
}
