/*
 * Runs FSFindFolder against throwaway folders and checks both its status and the path it puts in
 * the FSRef. Most lookups come in pairs: without the create flag a folder not yet there answers
 * fnfErr, and with it the folder is made and found. The shared domain differs in taking its path
 * from a preference.
 */
#include "platform/carbon/Folders.h"

#include "platform/foundation/CFPreferences.h"
#include "support/testutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Folders, UserSupportFolderIsTheDataLocationMadeWhenAsked)
{
    testsupport::XdgSandbox box;
    FSRef found;
    EXPECT_EQ(FSFindFolder(kUserDomain, kApplicationSupportFolderType, kDontCreateFolder, &found), fnfErr);
    ASSERT_EQ(FSFindFolder(kUserDomain, kApplicationSupportFolderType, kCreateFolder, &found), noErr);
    EXPECT_EQ(found.path, box.file(QStringLiteral("data")));
    // The create flag does not help a folder type the lookup has no place for: that is paramErr,
    // not fnfErr.
    EXPECT_EQ(FSFindFolder(kUserDomain, FOUR_CHAR_CODE("dlib"), kCreateFolder, &found), paramErr);
}

TEST(Folders, HandOffFolderIsPrivateAndRefusesAPlantedLink)
{
    testsupport::XdgSandbox box;
    FSRef found;
    ASSERT_EQ(FSFindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &found), noErr);
    EXPECT_TRUE(found.path.startsWith(box.file(QStringLiteral("cache"))));
    // In QFileDevice's bits 0x0070 is the group and 0x0007 everyone else, so the masked value is
    // empty only when neither has any access.
    EXPECT_EQ(QFileInfo(found.path).permissions() & 0x0077, QFileDevice::Permissions());
    // A second call finds the same folder, with its mode put back.
    ASSERT_TRUE(QFile::setPermissions(found.path, QFileDevice::Permissions(0x7777)));
    FSRef again;
    ASSERT_EQ(FSFindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &again), noErr);
    EXPECT_EQ(again, found);
    EXPECT_EQ(QFileInfo(found.path).permissions() & 0x0077, QFileDevice::Permissions());

    ASSERT_TRUE(QDir(found.path).removeRecursively());
    ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("elsewhere")));
    // The folder had to go first to free its name for the link. The link leads to a real
    // directory, so a check that followed it would find nothing amiss; permErr shows the link
    // itself is noticed.
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("elsewhere")), found.path));
    EXPECT_EQ(FSFindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &again), permErr);
}

TEST(Folders, SharedDomainIsAPreference)
{
    testsupport::Sandbox box;
    CFPreferencesSetAppValue(QLatin1String(kSharedDomainKey), box.path());
    FSRef found;
    EXPECT_EQ(FSFindFolder(kLocalDomain, kApplicationSupportFolderType, kDontCreateFolder, &found), noErr);
    // The preference is the folder itself, with nothing appended.
    EXPECT_EQ(found.path, box.path());
    CFPreferencesSetAppValue(QLatin1String(kSharedDomainKey), box.file(QStringLiteral("missing")));
    EXPECT_EQ(FSFindFolder(kLocalDomain, kApplicationSupportFolderType, kDontCreateFolder, &found), fnfErr);
    CFPreferencesSetAppValue(QLatin1String(kSharedDomainKey), QVariant());
}

TEST(Folders, PicturesFolderIsTheUsersPicturesFolderMadeWhenAsked)
{
    const QString pictures = QDir::home().filePath(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir(pictures).removeRecursively());
    FSRef found;
    EXPECT_EQ(FSFindFolder(kUserDomain, kPictureDocumentsFolderType, kDontCreateFolder, &found), fnfErr);
    ASSERT_EQ(FSFindFolder(kUserDomain, kPictureDocumentsFolderType, kCreateFolder, &found), noErr);
    EXPECT_EQ(found.path, pictures);
    EXPECT_TRUE(QFileInfo(pictures).isDir());
}
