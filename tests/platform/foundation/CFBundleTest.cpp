/*
 * Checks the conversion between file references and URLs, and the lookup of bundled resources by
 * name, type and sub-folder. Files on disk live in a sandbox, while resources are paths starting
 * with ":/" that appear as "qrc:/" URLs. The lookup tests rely on the resource texts/README.txt
 * being built into the test program. A lookup that finds nothing gives an empty URL.
 */
#include "platform/foundation/CFBundle.h"
#include "platform/foundation/CFURL.h"

#include "support/testutils.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(CFURL, FileAndResourceURLsConvertToReferencesAndBack)
{
    testsupport::Sandbox box;
    ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("my folder")));
    FSRef folder;
    ASSERT_EQ(FSPathMakeRef(box.file(QStringLiteral("my folder")), &folder), noErr);
    const QUrl url = CFURLCreateFromFSRef(folder);
    // The space is percent-encoded, and a folder's URL ends in a slash.
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded).endsWith(QLatin1String("/my%20folder/")));
    FSRef back;
    ASSERT_TRUE(CFURLGetFSRef(url, &back));
    EXPECT_EQ(back, folder);

    const QUrl resource = CFURLCreateFromFSRef(FSRef{QStringLiteral(":/texts/README.txt")});
    EXPECT_EQ(resource, QUrl(QStringLiteral("qrc:/texts/README.txt")));
    ASSERT_TRUE(CFURLGetFSRef(resource, &back));
    EXPECT_EQ(back.path, QStringLiteral(":/texts/README.txt"));

    // The reference starts with a known path, which shows that a failed conversion leaves the
    // caller's value alone.
    FSRef kept{QStringLiteral("/kept")};
    EXPECT_FALSE(CFURLGetFSRef(QUrl(QStringLiteral("https://example.org/a.png")), &kept));
    EXPECT_FALSE(CFURLGetFSRef(QUrl::fromLocalFile(box.file(QStringLiteral("gone"))), &kept));
    EXPECT_EQ(kept.path, QStringLiteral("/kept"));
    EXPECT_TRUE(CFURLCreateFromFSRef(FSRef{box.file(QStringLiteral("gone"))}).isEmpty());
}

TEST(CFBundle, FindsResourcesInTheSubFolderOrAnyTopLevelFolder)
{
    const QUrl expected(QStringLiteral("qrc:/texts/README.txt"));
    EXPECT_EQ(CFBundleCopyResourceURL(QStringLiteral("README"), QStringLiteral("txt"), QStringLiteral("texts")),
              expected);
    // With no sub-folder the search goes through the top-level folders; with no type the name may
    // carry its own suffix, as in the next check.
    EXPECT_EQ(CFBundleCopyResourceURL(QStringLiteral("README"), QStringLiteral("txt"), QString()), expected);
    EXPECT_EQ(CFBundleCopyResourceURL(QStringLiteral("README.txt"), QString(), QString()), expected);
    EXPECT_TRUE(CFBundleCopyResourceURL(QStringLiteral("README"), QStringLiteral("pdf"), QString()).isEmpty());
    EXPECT_TRUE(
        CFBundleCopyResourceURL(QStringLiteral("README"), QStringLiteral("txt"), QStringLiteral("ui")).isEmpty());
    // A path climbing out with ".." is refused in the sub-folder as well as in the name, even
    // though ":/texts/README.txt" exists.
    EXPECT_TRUE(
        CFBundleCopyResourceURL(QStringLiteral("README"), QStringLiteral("txt"), QStringLiteral("../texts")).isEmpty());
    EXPECT_TRUE(CFBundleCopyResourceURL(QStringLiteral("../README"), QStringLiteral("txt"), QString()).isEmpty());
    // A folder is found by its name alone.
    FSRef folder;
    ASSERT_TRUE(CFURLGetFSRef(CFBundleCopyResourceURL(QStringLiteral("texts"), QString(), QString()), &folder));
    EXPECT_EQ(folder.path, QStringLiteral(":/texts"));
    // Once a type is given, the folder "texts" no longer matches, because the name looked for is
    // then "texts.txt".
    EXPECT_TRUE(CFBundleCopyResourceURL(QStringLiteral("texts"), QStringLiteral("txt"), QString()).isEmpty());
    EXPECT_EQ(CFBundleGetIdentifier(), QStringLiteral("com.qor.lumavista"));
}
