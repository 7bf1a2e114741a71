/*
 * Exercises the file helpers on real files in temporary folders: creating numbered and cleaned-up
 * names, finding support folders, testing for writability, reading descriptor lists, opening
 * documents and links, and the older fork and catalog calls. The fixture supplies an XDG sandbox
 * and an FSRef to its root, which the tests pass as the parent folder. Nothing is really launched
 * or shown: URLs, documents and alerts end up in the fakes, which are emptied before each test.
 * Some tests count these records cumulatively, so the order of their steps matters.
 */
#include "toolkit/EasyFile_files.h"

#include "platform/carbon/Folders.h"
#include "platform/foundation/CFPreferences.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <gtest/gtest.h>

// The sandbox is a member and so exists before SetUp, which needs its path. A fatal failure in
// SetUp keeps the test body from running with a null folder.
class EasyFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        ASSERT_EQ(FSPathMakeRef(box.path(), &folder), noErr);
    }
    // The temporary QFile closes at the end of the statement and leaves an empty file. A failed
    // assertion leaves only this helper, not the calling test.
    void touch(const QString& name) { ASSERT_TRUE(QFile(box.file(name)).open(QIODevice::WriteOnly)); }
    QString nameOf(const FSRef& ref) { return QFileInfo(ref.path).fileName(); }

    testsupport::XdgSandbox box;
    FSRef folder;
};

TEST_F(EasyFileTest, NumberedNamesTakeTheFirstFreeOne)
{
    struct Case {
        QStringList present;
        const char* extension;
        const char* expected;
    } cases[] = {
        {{}, "png", "crop.png"},
        {{"crop.png", "crop-2.png"}, "png", "crop-3.png"},
        {{"crop-2.png"}, "png", "crop.png"},
        {{"crop."}, "", "crop-2."},
        {{}, "", "crop."},
    };
    for (const Case& c : cases) {
        // Each case gets its own empty folder, since files left over from the case before would
        // shift the numbers.
        testsupport::Sandbox dir;
        FSRef where;
        ASSERT_EQ(FSPathMakeRef(dir.path(), &where), noErr);
        for (const QString& name : c.present)
            QFile(dir.file(name)).open(QIODevice::WriteOnly);
        const FSRef made =
            EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(where, QStringLiteral("crop"), QString::fromLatin1(c.extension));
        EXPECT_EQ(nameOf(made), QString::fromLatin1(c.expected));
        EXPECT_TRUE(FSRefExists(made));
    }
    // Without a base there is no name to number, and the result is a null reference.
    EXPECT_TRUE(EASYFILE_CREATENEWFILEWITHFSREFANDCFNAMEBASE(folder, QString(), QStringLiteral("png")).isNull());
}

TEST_F(EasyFileTest, NumberedNamesSkipPlantedLinksAndFolders)
{
    // The link points to a file that does not exist. A test that follows links would take
    // "crop.png" for free, and opening it would create the file "outside".
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("outside")), box.file(QStringLiteral("crop.png"))));
    ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("crop-2.png")));
    const FSRef made =
        EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(folder, QStringLiteral("crop"), QStringLiteral("png"));
    EXPECT_EQ(nameOf(made), QStringLiteral("crop-3.png"));
    // The target must still be missing, which proves that nothing was created through the link.
    EXPECT_FALSE(QFileInfo::exists(box.file(QStringLiteral("outside"))));
}

TEST_F(EasyFileTest, NumberedFileCanBeLeftOpenForWriting)
{
    QFile(box.file(QStringLiteral("crop.png"))).open(QIODevice::WriteOnly);
    // With this argument the new file is handed back open, and closing the fork becomes the
    // caller's task. The size is read after closing, when the three bytes are surely in the file.
    FSIORefNum fork = 0;
    const FSRef made =
        EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(folder, QStringLiteral("crop"), QStringLiteral("png"), &fork);
    ASSERT_EQ(nameOf(made), QStringLiteral("crop-2.png"));
    ByteCount written = 0;
    EXPECT_EQ(FSWriteFork(fork, fsFromStart, 0, 3, "png", &written), noErr);
    EXPECT_EQ(FSCloseFork(fork), noErr);
    EXPECT_EQ(EASYFILE_GETFILESIZE(made), 3u);
}

TEST_F(EasyFileTest, LongBasesAreCutSoThatNumberAndExtensionStay)
{
    const QString ascii(252, QLatin1Char('a'));
    const FSRef first = EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(folder, ascii, QStringLiteral("png"));
    const FSRef second = EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(folder, ascii, QStringLiteral("png"));
    // A name may take 255 bytes. With ".png" the base has room for 251 of its 252 letters; with
    // "-2.png" it has room for 249. Cutting the end of the whole name instead would lose the
    // number or the extension.
    EXPECT_EQ(nameOf(first), QString(251, QLatin1Char('a')) + QStringLiteral(".png"));
    EXPECT_EQ(nameOf(second), QString(249, QLatin1Char('a')) + QStringLiteral("-2.png"));

    // Three bytes a character: the cut falls between whole characters.
    const QString wide(100, QChar(0x5199));
    const QString name = nameOf(EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(folder, wide, QStringLiteral("jpg")));
    // 83 characters of three bytes and ".jpg" make 253 bytes; one more character would make 256.
    EXPECT_EQ(name, QString(83, QChar(0x5199)) + QStringLiteral(".jpg"));
    EXPECT_LE(name.toUtf8().size(), 255);

    // An extension of 300 bytes leaves no room for any base, so the call gives up instead of
    // cutting the extension.
    EXPECT_TRUE(EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(folder, QStringLiteral("x"), QString(300, QLatin1Char('e')))
                    .isNull());
}

TEST_F(EasyFileTest, NamesFromOutsideStayInsideTheFolder)
{
    ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("sub")));
    FSRef sub;
    ASSERT_TRUE(EASYFILE_GETFSWITHPARENTANDNAMEIFEXISTS(folder, QStringLiteral("sub"), sub));
    struct Case {
        const char* given;
        // A slash becomes a hyphen, so a name can no longer lead to another folder. The two names
        // that mean a folder itself, "." and "..", contain no slash and get an underscore in
        // front. Other characters, blanks and accents included, stay.
        const char* made;
    } cases[] = {{"../evil", "..-evil"},
                 {"..", "_.."},
                 {".", "_."},
                 {"a/b", "a-b"},
                 {"\u00e9t\u00e9 \u5199", "\u00e9t\u00e9 \u5199"}};
    for (const Case& c : cases) {
        const FSRef made = EASYFILE_CREATENEWFILEWITHFSREFANDCFNAME(sub, QString::fromUtf8(c.given));
        EXPECT_EQ(made.path, sub.path + QLatin1Char('/') + QString::fromUtf8(c.made)) << c.given;
        EXPECT_TRUE(FSRefExists(made));
    }
    EXPECT_EQ(nameOf(EASYFILE_CREATENEWDIRECTORYWITHFSREFANDNAME(sub, QStringLiteral("../up"))),
              QStringLiteral("..-up"));
    // The parent still holds nothing but "sub", so no name has climbed out of it.
    EXPECT_EQ(QDir(box.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("sub")});

    FSRef child;
    // The parent folder exists, so a plain look at the file system would find it; the name itself
    // has to be refused.
    EXPECT_FALSE(EASYFILE_GETFSWITHPARENTANDNAMEIFEXISTS(sub, QStringLiteral(".."), child));
    EXPECT_FALSE(EASYFILE_GETFSWITHPARENTANDNAMEIFEXISTS(sub, QString(), child));
    EXPECT_FALSE(EASYFILE_GETFSWITHPARENTANDCFNAMEIFEXISTS(sub, QString(), child));
    EXPECT_FALSE(EASYFILE_DELETEFILEWITHFSREFANDCFNAME(sub, QStringLiteral("../sub")));
    // The file exists already from the case "a/b" above, whose name was turned into this one.
    EXPECT_TRUE(EASYFILE_CREATENEWFILEWITHFSREFANDCFNAME(sub, QStringLiteral("a-b")).isNull()); // exclusive
    EXPECT_TRUE(EASYFILE_DELETEFILEWITHFSREFANDCFNAME(sub, QStringLiteral("a-b")));
    // The same deletion succeeded one line earlier, so false here means that there was nothing
    // left to delete.
    EXPECT_FALSE(EASYFILE_DELETEFILEWITHFSREFANDCFNAME(sub, QStringLiteral("a-b")));
    EXPECT_FALSE(EASYFILE_DELETEFILEWITHFSREFANDCFNAME(sub, QString()));
}

TEST_F(EasyFileTest, SupportFoldersAreFoundOrMade)
{
    FSRef user;
    ASSERT_TRUE(EASYFILE_GETMYAPPSUPPORTFOLDERINUSERDOMAIN(user, QStringLiteral("qor lumavista")));
    // The sandbox redirects the user's data folder to its own "data", so the real one is not
    // touched.
    EXPECT_EQ(user.path, box.file(QStringLiteral("data/qor lumavista")));
    FSRef again;
    ASSERT_TRUE(EASYFILE_GETMYAPPSUPPORTFOLDERINUSERDOMAIN(again, QStringLiteral("qor lumavista")));
    // The second call has to find the folder that the first one made, not fail because it exists.
    EXPECT_EQ(again, user);
    // A recognisable value that all the failing calls below must leave alone, so a caller can keep
    // a default in the variable.
    FSRef kept{QStringLiteral("/kept")};
    EXPECT_FALSE(EASYFILE_GETMYAPPSUPPORTFOLDERINUSERDOMAIN(kept, QString()));

    testsupport::Sandbox shared;
    // The shared folder is taken from a preference, which lets the test point it at a second
    // sandbox.
    CFPreferencesSetAppValue(QLatin1String(kSharedDomainKey), shared.path());
    FSRef sharedFolder;
    EXPECT_TRUE(EASYFILE_GETMYAPPSUPPORTFOLDERINSHAREDDOMAIN(sharedFolder, QStringLiteral("qor lumavista")));
    EXPECT_EQ(sharedFolder.path, shared.file(QStringLiteral("qor lumavista")));
    // Only the last folder is made. If the shared folder itself is missing, the call fails and
    // does not create it.
    CFPreferencesSetAppValue(QLatin1String(kSharedDomainKey), shared.file(QStringLiteral("missing")));
    EXPECT_FALSE(EASYFILE_GETMYAPPSUPPORTFOLDERINSHAREDDOMAIN(kept, QStringLiteral("qor lumavista")));
    // Removes the setting again, so that later lookups do not see the path of this sandbox.
    CFPreferencesSetAppValue(QLatin1String(kSharedDomainKey), QVariant());
    EXPECT_EQ(kept.path, QStringLiteral("/kept"));

    // A plain file occupies the name: it must be neither accepted as the folder nor replaced by
    // one.
    touch(QStringLiteral("data/a file"));
    EXPECT_FALSE(EASYFILE_GETMYAPPSUPPORTFOLDERINUSERDOMAIN(kept, QStringLiteral("a file")));
}

TEST_F(EasyFileTest, WriteTest)
{
    touch(QStringLiteral("writable"));
    touch(QStringLiteral("locked"));
    ASSERT_TRUE(QFile::setPermissions(box.file(QStringLiteral("locked")), QFile::ReadOwner));
    ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("closed")));
    ASSERT_TRUE(QFile::setPermissions(box.file(QStringLiteral("closed")), QFile::ReadOwner | QFile::ExeOwner));
    struct Case {
        QUrl url;
        bool expected;
        QString reason;
    } cases[] = {
        {QUrl(), false, {}},
        {QUrl::fromLocalFile(box.file(QStringLiteral("new.png"))), true, {}},
        {QUrl::fromLocalFile(box.file(QStringLiteral("closed/new.png"))), true, {}}, // the folder is not examined
        {QUrl::fromLocalFile(box.file(QStringLiteral("writable"))), true, {}},
        {QUrl::fromLocalFile(box.file(QStringLiteral("locked"))), false, qt_error_string(EACCES)},
        {QUrl::fromLocalFile(box.file(QStringLiteral("closed"))), false, qt_error_string(EISDIR)},
    };
    for (const Case& c : cases) {
        QString reason;
        EXPECT_EQ(EASYFILE_CANCREATEORWRITETOURL(c.url, &reason), c.expected) << c.url.toString().toStdString();
        EXPECT_EQ(reason, c.reason) << c.url.toString().toStdString();
    }
    // Differs from the empty URL above: a null FSRef passes this test.
    EXPECT_TRUE(EASYFILE_CANCREATEORWRITETOFSREF(FSRef{}));
}

TEST_F(EasyFileTest, DescriptorListsKeepTheFirstFourFiles)
{
    AEDescList list = AECreateList();
    // Six files are offered for four places. Odd items hold an FSRef and even ones a file URL, so
    // both kinds have to be converted within one list. Descriptor lists count from 1, the
    // resulting array from 0.
    for (int i = 1; i <= 6; ++i) {
        touch(QStringLiteral("f%1").arg(i));
        FSRef ref;
        ASSERT_EQ(FSPathMakeRef(box.file(QStringLiteral("f%1").arg(i)), &ref), noErr);
        AEPutDesc(list, i,
                  i % 2 ? AEDescFromFSRef(ref) : AEDesc{typeFileURL, QUrl::fromLocalFile(ref.path).toEncoded(), {}});
    }
    fileListFSRef files;
    // Too many files are no error: the call succeeds and the fifth and sixth are left out.
    EXPECT_EQ(EASYFILE_AEDESCLISTTOFILELISTFSREF(list, files), 0);
    EXPECT_EQ(files.count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nameOf(files.items[i]), QStringLiteral("f%1").arg(i + 1));

    fileListFSS specs;
    EXPECT_EQ(EASYFILE_AEDESCLISTTOFILELISTFSS(list, specs), 0);
    EXPECT_EQ(specs.count, 4);
    EXPECT_EQ(specs.items[3], (FSSpec{box.path(), QStringLiteral("f4")}));

    // Item 2 now names a file that does not exist. Conversion stops there with an error, and the
    // count of 1 covers just the item converted before it.
    AEPutDesc(list, 2, AEDesc{typeFileURL, QUrl::fromLocalFile(box.file(QStringLiteral("gone"))).toEncoded(), {}});
    EXPECT_EQ(EASYFILE_AEDESCLISTTOFILELISTFSREF(list, files), errAECoercionFail);
    EXPECT_EQ(files.count, 1);
    // A descriptor that is no list is refused, and the count is set back to 0, so results of the
    // earlier call cannot be mistaken for new ones.
    EXPECT_EQ(EASYFILE_AEDESCLISTTOFILELISTFSREF(AEDesc{}, files), errAEWrongDataType);
    EXPECT_EQ(files.count, 0);
}

TEST_F(EasyFileTest, OpensDocumentsInApplicationsFoundByIdentifier)
{
    touch(QStringLiteral("shot.png"));
    FSRef doc;
    ASSERT_EQ(FSPathMakeRef(box.file(QStringLiteral("shot.png")), &doc), noErr);

    // An application that is not found still returns 0. The user learns of it from the alert,
    // which uses the display name, not the identifier.
    EXPECT_EQ(EASYFILE_OPENDOCUMENTINAPPBYBUNDLEID(doc, QStringLiteral("org.example.none"),
                                                   QStringLiteral("Mac OSX Preview"), {}),
              0);
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown.front().headline, QStringLiteral("Unable to locate Application"));
    EXPECT_EQ(testsupport::alerts().shown.front().message,
              QStringLiteral("I was unable to locate the Application \"Mac OSX Preview\" on this Mac."));
    EXPECT_TRUE(testsupport::launcher().openedWith.isEmpty());

    ASSERT_TRUE(QDir(box.path()).mkpath(QStringLiteral("data/applications")));
    // The identifier is looked up as the name of a .desktop file in the applications folder of the
    // user's data. Its contents do not matter here, as the file is empty.
    touch(QStringLiteral("data/applications/org.example.viewer.desktop"));
    EXPECT_EQ(
        EASYFILE_OPENDOCUMENTINAPPBYBUNDLEID(doc, QStringLiteral("org.example.viewer"), QStringLiteral("Viewer"), {}),
        noErr);
    ASSERT_EQ(testsupport::launcher().openedWith.size(), 1);
    EXPECT_EQ(testsupport::launcher().openedWith.front().first,
              box.file(QStringLiteral("data/applications/org.example.viewer.desktop")));
    EXPECT_EQ(testsupport::launcher().openedWith.front().second, QList<QUrl>{QUrl::fromLocalFile(doc.path)});

    // Without an application the document goes to the launcher as a plain URL, which leaves the
    // choice to the desktop.
    EXPECT_EQ(EASYFILE_OPENDOCUMENTINSPECIFICAPP(doc, nullptr, {}), noErr);
    EXPECT_EQ(testsupport::launcher().urls, QList<QUrl>{QUrl::fromLocalFile(doc.path)});
}

// A page's failure is told with its address; a bundle file's, to its caller,
// with the copy that was handed over.
TEST_F(EasyFileTest, AProgramThatFailsToOpenALinkOrAFileIsTold)
{
    EASYFILE_LAUNCHURL(QStringLiteral("https://example.org/a?b=c"));
    // Starting the launch says nothing yet; the alert appears only when the failure is reported.
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
    testsupport::launcher().failStarted(QStringLiteral("xdg-open ended with status 4"));
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Unable to open the web page"));
    EXPECT_EQ(testsupport::alerts().shown[0].message,
              QStringLiteral("I was unable to open \"https://example.org/a?b=c\": xdg-open ended with status 4. "
                             "Please install or choose a web browser, or open the address in one yourself."));

    QList<LaunchFailure> told;
    EASYFILE_LAUNCHFILEFROMBUNDLE(QStringLiteral("README"), QStringLiteral("txt"), QString(),
                                  [&told](const LaunchFailure& failure) { told.append(failure); });
    testsupport::launcher().failStarted(QStringLiteral("xdg-open ended with status 3"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].reason, QStringLiteral("xdg-open ended with status 3"));
    // The caller gets the address of a local file, since a resource inside the program cannot be
    // opened by another one.
    EXPECT_TRUE(told[0].opened.isLocalFile());
    EXPECT_TRUE(told[0].opened.path().endsWith(QStringLiteral("/README.txt")));
    // Still the one alert from the web page: a failure handed to the callback is not shown as
    // well.
    EXPECT_EQ(testsupport::alerts().shown.size(), 1);
}

TEST_F(EasyFileTest, URLsAndBundleResourcesOpenThroughTheLauncher)
{
    EASYFILE_LAUNCHURL(QStringLiteral("https://example.org/manual?x=1"));
    // This call and the next five have nothing that can be opened. They are dropped without an
    // error, so only the first URL is counted below.
    EASYFILE_LAUNCHURL(QStringLiteral("not a url at all"));
    EASYFILE_LAUNCHURL(QString());
    EASYFILE_LAUNCHURLFROMCFSTRING(QString());
    EASYFILE_LAUNCHURLFROMCFURL(QUrl());
    EASYFILE_LAUNCHFILEFROMBUNDLE(QStringLiteral("missing"), QStringLiteral("pdf"), QString(), {});
    ASSERT_EQ(testsupport::launcher().urls.size(), 1);
    EXPECT_EQ(testsupport::launcher().urls.front(), QUrl(QStringLiteral("https://example.org/manual?x=1")));

    EASYFILE_LAUNCHFILEFROMBUNDLE(QStringLiteral("README"), QStringLiteral("txt"), QString(), {});
    ASSERT_EQ(testsupport::launcher().urls.size(), 2);
    EXPECT_TRUE(testsupport::launcher().urls.back().isLocalFile());

    // Reads the same resource directly through Qt, to have bytes to compare with. The helper must
    // find it both with its folder "texts" given and without.
    QFile readme(QStringLiteral(":/texts/README.txt"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QByteArray bytes = readme.readAll();
    EXPECT_EQ(EASYFILE_GETFILEFROMBUNDLEASPTR(QStringLiteral("README"), QStringLiteral("txt"), QStringLiteral("texts")),
              bytes);
    EXPECT_EQ(EASYFILE_GETFILEFROMBUNDLEASCFDATA(QStringLiteral("README"), QStringLiteral("txt"), QString()), bytes);
    // A missing resource gives a null array, which can be told apart from an empty file by
    // isNull().
    EXPECT_TRUE(
        EASYFILE_GETFILEFROMBUNDLEASCFDATA(QStringLiteral("missing"), QStringLiteral("txt"), QString()).isNull());
    EXPECT_EQ(EASYFILE_GETCFURLFORFILEINBUNDLE(QStringLiteral("README"), QStringLiteral("txt")),
              QUrl(QStringLiteral("qrc:/texts/README.txt")));
    EXPECT_EQ(EASYFILE_GETAPPBUNDLEIDENTIFIER(), QStringLiteral("com.qor.lumavista"));
}

TEST_F(EasyFileTest, OlderForkOperations)
{
    FSIORefNum fork = 0;
    // Opening for rewriting does not create the file. It fails with an error and also tells the
    // user, which accounts for the one alert counted at the end.
    EXPECT_NE(EASYFILE_PSPREWRITE(fork, FSRef{box.file(QStringLiteral("never made"))}, 0, 0), noErr);
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown.front().headline, QStringLiteral("qo/r luma vista advises:"));
    EXPECT_EQ(testsupport::alerts().shown.front().message,
              QStringLiteral("PSpRewrite called with invalid FSRef. Write will fail. File must be created before I can "
                             "rewrite. Please use \"Save As...\" to write to a new file"));

    QFile seed(box.file(QStringLiteral("log")));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly) && seed.write("0123456789") == 10);
    seed.close();
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(seed.fileName(), &ref), noErr);
    ASSERT_EQ(EASYFILE_PSPREWRITE(fork, ref, 0, 0), noErr);
    // A line ends with a carriage return alone. "ab", the return and "c" replace the first four
    // digits, and the empty text between them writes nothing.
    EASYFILE_FILEWRITELN(fork, "ab");
    EASYFILE_FILEWRITE(fork, "");
    EASYFILE_FILEWRITE(fork, "c");
    EXPECT_EQ(FSCloseFork(fork), noErr);
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    EXPECT_EQ(seed.readAll(), QByteArray("ab\rc456789")); // written in place, not shortened
    seed.close();

    ASSERT_EQ(EASYFILE_PSPREWRITE(fork, ref, 0, 0), noErr);
    EASYFILE_FILEWRITELN(fork, Str255(std::string(255, 'x')));
    EXPECT_EQ(FSCloseFork(fork), noErr);
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    // The return has to fit into the 255 bytes as well, so a full string gives up its last
    // character: 254 letters and the return.
    EXPECT_EQ(seed.readAll(), QByteArray(254, 'x') + '\r');
    EXPECT_EQ(testsupport::alerts().shown.size(), 1);
}

TEST_F(EasyFileTest, OlderCatalogQueries)
{
    ASSERT_TRUE(QDir(box.path()).mkpath(QStringLiteral("a b/c")));
    FSRef c;
    ASSERT_EQ(FSPathMakeRef(box.file(QStringLiteral("a b/c")), &c), noErr);
    FSCatalogInfo info;
    // The path query below starts from a node number, so this call has to supply the number of the
    // folder first.
    ASSERT_EQ(FSGetCatalogInfo(c, &info, nullptr, nullptr, nullptr), noErr);
    // The path ends with the separator, and the given separator also replaces the slashes inside
    // it, as the next check shows with colons.
    EXPECT_EQ(EASYFILE_GETFULLPATH(static_cast<SInt32>(info.nodeID), -1, '/'), c.path + QLatin1Char('/'));
    EXPECT_EQ(EASYFILE_GETFULLPATH(static_cast<SInt32>(info.nodeID), -1, ':'),
              QString(c.path).replace(QLatin1Char('/'), QLatin1Char(':')) + QLatin1Char(':'));
    EXPECT_EQ(EASYFILE_GETFULLPATH(999999, -1, ':'), QString());

    EXPECT_EQ(EASYFILE_GETFILEPARENT(c).path, box.file(QStringLiteral("a b")));
    // The folder around it exists, but the file does not, so the result is null rather than a
    // parent worked out from the text of the path.
    EXPECT_TRUE(EASYFILE_GETFILEPARENT(FSRef{box.file(QStringLiteral("gone"))}).isNull());
    QFile f(box.file(QStringLiteral("sized")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(QByteArray(4321, 'z')) == 4321);
    f.close();
    FSRef sized;
    ASSERT_EQ(FSPathMakeRef(f.fileName(), &sized), noErr);
    EXPECT_EQ(EASYFILE_GETFILESIZE(sized), 4321u);
    EXPECT_GT(EASYFILE_GETFILEMODIFICATIONDATE(sized), 0);
    EXPECT_GT(EASYFILE_GETFILECREATIONDATE(sized), 0);
    // Size and date have no separate error result: a null reference gives 0 for both, just as an
    // empty file has size 0.
    EXPECT_EQ(EASYFILE_GETFILESIZE(FSRef{}), 0u);
    EXPECT_EQ(EASYFILE_GETFILECREATIONDATE(FSRef{}), 0);
    EXPECT_TRUE(EASYFILE_GETAPPDIRNAME().endsWith(QLatin1Char(':')));
}
