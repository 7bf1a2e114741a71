/*
 * Runs the file reference, URL, path and FSSpec conversions on real items in a temporary folder
 * and checks that they agree with each other. Each test creates its items through the fixture,
 * which hands back a reference to the new item, and then converts, resolves or inspects it.
 * Failure cases look at two things: what is returned, and whether an output argument keeps its
 * earlier value. Alerts go to a fake that records them, and it is reset before each test.
 */
#include "toolkit/COCommonprocs.h"
#include "toolkit/commonprocs.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

class CommonprocsFilesTest : public ::testing::Test {
protected:
    // One test counts the recorded alerts, so those left by an earlier test have to go first.
    void SetUp() override { testsupport::resetFakes(); }
    // Creates an empty file or a folder and returns its reference. The item has to exist before
    // the conversion, since a path without an item gives a null reference. mkpath also creates
    // missing parent folders, but opening a file does not, so a file's folder must be made first.
    FSRef make(const QString& name, bool folder = false)
    {
        if (folder)
            EXPECT_TRUE(QDir(box.path()).mkpath(name));
        else
            QFile(box.file(name)).open(QIODevice::WriteOnly);
        return COMMONPROCS_PATH2FSREF(box.file(name));
    }
    testsupport::Sandbox box;
};

TEST_F(CommonprocsFilesTest, ReferencesURLsAndPathsConvertIntoEachOther)
{
    const FSRef folder = make(QStringLiteral("My Photos"), true);
    // The name mixes a space, an accented letter and Chinese characters, so a step that loses the
    // encoding or escapes twice breaks the round trips below.
    const FSRef file = make(QStringLiteral("My Photos/caf\u00e9 \u5199\u771f.jpg"));
    ASSERT_TRUE(COMMONPROCS_FSREFISVALID(file));
    EXPECT_EQ(COCOMMONPROCS_PATH2FSREF(box.file(QStringLiteral("My Photos/caf\u00e9 \u5199\u771f.jpg"))), file);

    const QUrl url = COMMONPROCS_FSREF2CFURL(file);
    EXPECT_EQ(COMMONPROCS_CFURL2FSREF(url), file);
    EXPECT_EQ(COMMONPROCS_PATH2URL(file.path, false), url);
    EXPECT_EQ(COMMONPROCS_FSREF2PATH(file), file.path);
    EXPECT_EQ(COMMONPROCS_GETNAMEFROMFSREF(file), QStringLiteral("caf\u00e9 \u5199\u771f.jpg"));
    EXPECT_EQ(COMMONPROCS_GETCFNAMEFROMFSREF(file), QStringLiteral("caf\u00e9 \u5199\u771f.jpg"));

    // The text form of a folder is its encoded URL: the space becomes %20 and a slash closes it.
    const QString text = COMMONPROCS_FSREF2CFSTRING(folder);
    EXPECT_TRUE(text.endsWith(QLatin1String("/My%20Photos/"))) << text.toStdString();
    EXPECT_EQ(COMMONPROCS_FSREF2STR255(folder), text);
    EXPECT_EQ(COMMONPROCS_URL2STR255(COMMONPROCS_STR255TOCFURL(QStringLiteral("https://example.org/a%20b?q=1"))),
              QStringLiteral("https://example.org/a%20b?q=1"));
    // A space that is not escaped makes the whole text invalid and gives an empty URL, whereas the
    // escaped form above comes back unchanged.
    EXPECT_TRUE(COMMONPROCS_STR255TOCFURL(QStringLiteral("https://example.org/a b")).isEmpty());

    // An FSSpec keeps the parent folder apart from the item's name; both together must lead back
    // to the same reference.
    FSSpec spec;
    COMMONPROCS_FSREF2FSSPEC(file, spec);
    EXPECT_EQ(spec.parent, folder.path);
    FSRef back;
    COMMONPROCS_FSSPEC2FSREF(spec, back);
    EXPECT_EQ(back, file);
    EXPECT_EQ(COMMONPROCS_FSSPEC2CFSTRING(spec), url.toString(QUrl::FullyEncoded));
}

TEST_F(CommonprocsFilesTest, LongPathsKeepAllOfThemselves)
{
    // Two names of 120 characters and a slash make 241 before the sandbox path is added. This
    // takes the full path over 255 while each single name stays below the usual file system limit.
    const QString deep = QString(120, QLatin1Char('d')) + QLatin1Char('/') + QString(120, QLatin1Char('e'));
    const FSRef folder = make(deep, true);
    ASSERT_TRUE(COMMONPROCS_FSREFISVALID(folder));
    EXPECT_GT(COMMONPROCS_FSREF2PATH(folder).toUtf8().size(), 255);
    const QUrl url = COMMONPROCS_FSREF2CFURL(folder);
    // The result is longer than a 255 character string could hold, so the text must not be cut.
    EXPECT_GT(COMMONPROCS_URL2STR255(url).size(), 255);
    EXPECT_EQ(COMMONPROCS_CFURL2FSREF(url), folder);
}

TEST_F(CommonprocsFilesTest, NothingGivesInvalidOrEmptyResults)
{
    const FSRef gone = make(QStringLiteral("gone.png"));
    // The URL has to be taken while the file exists; after the removal the same call gives an
    // empty one, as checked below.
    const QUrl goneUrl = COMMONPROCS_FSREF2CFURL(gone);
    ASSERT_TRUE(QFile::remove(gone.path));
    EXPECT_FALSE(COMMONPROCS_FSREFISVALID(gone));
    EXPECT_FALSE(COMMONPROCS_VERIFYURL(goneUrl));
    EXPECT_FALSE(COMMONPROCS_VERIFYURL(QUrl()));
    EXPECT_TRUE(COMMONPROCS_FSREF2CFURL(gone).isEmpty());
    // This URL is well formed and fails only because its file is gone; the next line covers a URL
    // that is empty.
    EXPECT_TRUE(COMMONPROCS_CFURL2FSREF(goneUrl).isNull());
    EXPECT_TRUE(COMMONPROCS_CFURL2FSREF(QUrl()).isNull());
    EXPECT_TRUE(COMMONPROCS_URL2STR255(QUrl()).isEmpty());
    EXPECT_TRUE(COMMONPROCS_FSREF2CFSTRING(gone).isNull());
    EXPECT_TRUE(COMMONPROCS_FSREF2STR255(gone).isEmpty());
    EXPECT_TRUE(COMMONPROCS_GETCFNAMEFROMFSREF(gone).isNull());
    EXPECT_TRUE(COMMONPROCS_PATH2FSREF(gone.path).isNull());
    EXPECT_TRUE(COMMONPROCS_STR255TOCFURL(QStringLiteral("http://[broken")).isEmpty());

    // Both outputs are filled beforehand to show that a failed conversion leaves them untouched
    // instead of clearing them.
    FSSpec kept{QStringLiteral("/kept"), QStringLiteral("k")};
    COMMONPROCS_FSREF2FSSPEC(gone, kept);
    EXPECT_EQ(kept.parent, QStringLiteral("/kept"));
    FSRef keptRef{QStringLiteral("/kept")};
    COMMONPROCS_FSSPEC2FSREF(FSSpec{box.path(), QStringLiteral("gone.png")}, keptRef);
    EXPECT_EQ(keptRef.path, QStringLiteral("/kept"));

    // A missing file gives the date 0 and one alert. As the count is exactly one, the failed
    // conversions above must have stayed silent.
    EXPECT_EQ(COMMONPROCS_GETFSREFLASTMODDATE(gone), 0);
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown.front().message,
              QStringLiteral("FSGetCatalogInfo returns err for file in GetLastModDate"));
}

TEST_F(CommonprocsFilesTest, FolderTestSkipsApplicationsUnlessPackagesCount)
{
    // The two flags are the answers expected when packages count as folders and when they do not.
    // They differ only for the .app folder.
    struct Case {
        FSRef ref;
        bool withPackages;
        bool withoutPackages;
    } cases[] = {
        {make(QStringLiteral("plain"), true), true, true},
        {make(QStringLiteral("Viewer.app"), true), true, false},
        {make(QStringLiteral("file.png")), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(COMMONPROCS_ISFILEAFOLDER(c.ref, true), c.withPackages) << c.ref.path.toStdString();
        EXPECT_EQ(COMMONPROCS_ISFILEAFOLDER(c.ref, false), c.withoutPackages) << c.ref.path.toStdString();
    }
    EXPECT_TRUE(COMMONPROCS_ISFILEANAPPLICATION(cases[1].ref));
    EXPECT_TRUE(COMMONPROCS_ISFILEABUNDLE(cases[1].ref));
    EXPECT_FALSE(COMMONPROCS_ISFILEABUNDLE(cases[0].ref));
}

TEST_F(CommonprocsFilesTest, AliasesResolveToTheirItem)
{
    const FSRef target = make(QStringLiteral("photo.png"));
    ASSERT_TRUE(QFile::link(target.path, box.file(QStringLiteral("alias"))));
    // A link to a link: one call has to follow the whole chain to the photo. The second call then
    // shows that a reference to a plain file is left as it is.
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("alias")), box.file(QStringLiteral("alias of alias"))));
    FSRef ref = COMMONPROCS_PATH2FSREF(box.file(QStringLiteral("alias of alias")));
    COMMONPROCS_RESOLVEIFALIASFSREF(ref);
    EXPECT_EQ(ref, target);
    COMMONPROCS_RESOLVEIFALIASFSREF(ref);
    EXPECT_EQ(ref, target);

    // Creating a link does not need its target to exist. As there is nothing to resolve to, the
    // reference must stay unchanged.
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("nowhere")), box.file(QStringLiteral("dangling"))));
    FSRef dangling = COMMONPROCS_PATH2FSREF(box.file(QStringLiteral("dangling")));
    const FSRef before = dangling;
    COMMONPROCS_RESOLVEIFALIASFSREF(dangling);
    EXPECT_EQ(dangling, before);

    // For an FSSpec the resolved item replaces the name; the parent is the same here because link
    // and target share a folder.
    FSSpec spec{box.path(), QStringLiteral("alias")};
    COMMONPROCS_RESOLVEIFALIASFSSPEC(spec);
    EXPECT_EQ(spec, (FSSpec{box.path(), QStringLiteral("photo.png")}));
}

TEST_F(CommonprocsFilesTest, DatesEmptyFilesAndURLDescriptors)
{
    const FSRef file = make(QStringLiteral("dated"));
    const QDateTime when = QDateTime::fromString(QStringLiteral("2011-08-21T12:00:00Z"), Qt::ISODate);
    QFile f(file.path);
    // Qt sets a file time only on an open file, hence the open in the same condition.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime));
    // CFAbsoluteTime counts seconds from 1 January 2001 UTC, and 978307200 is that moment in Unix
    // time: 11323 days of 86400 seconds.
    EXPECT_DOUBLE_EQ(COMMONPROCS_GETFSREFLASTMODDATE(file), when.toSecsSinceEpoch() - 978307200.0);

    const QUrl url = QUrl::fromLocalFile(box.file(QStringLiteral("empty file.txt")));
    ASSERT_TRUE(COMMONPROCS_CREATEEMPTYFILE(url));
    QFile written(url.toLocalFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("This is an empty file. Nothing to see here. Please go on."));
    // Missing parent folders are not created; the call reports failure instead.
    EXPECT_FALSE(COMMONPROCS_CREATEEMPTYFILE(QUrl::fromLocalFile(box.file(QStringLiteral("no/such/folder/x")))));

    // The descriptor is handed back twice, through the argument and as the return value, and both
    // must carry the same data.
    AEDesc desc;
    const AEDesc returned = COMMONPROCS_FURLDESCFROMCFURL(desc, url);
    EXPECT_EQ(desc.descriptorType, typeFileURL);
    EXPECT_EQ(returned.data, desc.data);
    // The file name contains a space, so its absence here shows that the data holds the encoded
    // URL.
    EXPECT_FALSE(desc.data.contains(' '));
    EXPECT_EQ(COMMONPROCS_FURLDESCTOCFURL(desc), url);
    // The same bytes under another descriptor type give an empty URL: the type decides, not the
    // content.
    EXPECT_TRUE(COMMONPROCS_FURLDESCTOCFURL(AEDesc{typeFSRef, desc.data, {}}).isEmpty());
}
