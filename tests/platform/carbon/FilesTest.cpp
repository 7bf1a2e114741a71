/*
 * Exercises the File Manager calls on real files inside a sandbox folder. References are made from
 * paths or from a parent and a name, then passed on to create, open, describe, resolve, list and
 * walk. Failures are checked by status code, and often by what must stay unchanged as well.
 * Symbolic links play the part of aliases, and many tests turn on whether a call treats a link as
 * an item of its own or follows it.
 */
#include "platform/carbon/Files.h"

#include "support/testutils.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::Sandbox;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failure
// the test goes on with whatever the reference holds.
FSRef refOf(const QString& path)
{
    FSRef ref;
    EXPECT_EQ(FSPathMakeRef(path, &ref), noErr) << path.toStdString();
    return ref;
}

// A failed ASSERT leaves this helper but not the calling test. The file is closed, and its bytes
// flushed, when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Files, ReferenceIsValidWhileTheItemExists)
{
    Sandbox box;
    const FSRef folder = refOf(box.path());
    FSRef file;
    ASSERT_EQ(FSCreateFileUnicode(folder, QStringLiteral("a.png"), &file), noErr);
    EXPECT_TRUE(FSRefExists(file));
    EXPECT_EQ(file.path, box.file(QStringLiteral("a.png")));
    ASSERT_EQ(FSDeleteObject(file), noErr);
    // The reference keeps its path after the item is deleted, so existence has to be asked of the
    // disk. The path is used again below as one that is sure to be missing.
    EXPECT_FALSE(FSRefExists(file));
    EXPECT_FALSE(FSRefExists(FSRef{}));
    // A failed call must leave the caller's reference as it was.
    FSRef untouched{QStringLiteral("/kept")};
    EXPECT_EQ(FSPathMakeRef(file.path, &untouched), fnfErr);
    EXPECT_EQ(untouched.path, QStringLiteral("/kept"));
}

TEST(Files, CreationIsExclusiveAndNeverFollowsALink)
{
    Sandbox box;
    const FSRef folder = refOf(box.path());
    ASSERT_EQ(FSCreateFileUnicode(folder, QStringLiteral("x"), nullptr), noErr);
    EXPECT_EQ(FSCreateFileUnicode(folder, QStringLiteral("x"), nullptr), dupFNErr);
    // Files and folders share one set of names, so a file also blocks a folder of that name.
    EXPECT_EQ(FSCreateDirectoryUnicode(folder, QStringLiteral("x"), nullptr), dupFNErr);

    // A planted link to a file that does not exist yet must not make it appear.
    const QString target = box.file(QStringLiteral("victim"));
    ASSERT_TRUE(QFile::link(target, box.file(QStringLiteral("planted"))));
    EXPECT_EQ(FSCreateFileUnicode(folder, QStringLiteral("planted"), nullptr), dupFNErr);
    EXPECT_FALSE(QFile::exists(target));
    // The dangling link is an item of its own and can be deleted as such.
    const FSRef planted = refOf(box.file(QStringLiteral("planted")));
    EXPECT_EQ(FSDeleteObject(planted), noErr);
}

// Made and opened in one step, the file written is the file made, and the
// exclusive rules hold as for plain creation.
TEST(Files, CreatingWithAnOpenForkWritesTheFileMade)
{
    Sandbox box;
    const FSRef folder = refOf(box.path());
    FSIORefNum fork = 0;
    FSRef made;
    ASSERT_EQ(FSCreateFileAndOpenForkUnicode(folder, QStringLiteral("hand.png"), &fork, &made), noErr);
    EXPECT_EQ(made.path, box.file(QStringLiteral("hand.png")));
    ByteCount written = 0;
    // Writes 5 bytes at offset 0 from the start of the file.
    ASSERT_EQ(FSWriteFork(fork, fsFromStart, 0, 5, "bytes", &written), noErr);
    ASSERT_EQ(FSCloseFork(fork), noErr);
    QFile file(made.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "bytes");

    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("victim")), box.file(QStringLiteral("planted"))));
    // A regular file and a link to nothing both count as taken, and neither may be opened in place
    // of a new file.
    for (const char* taken : {"hand.png", "planted"}) {
        FSRef other;
        EXPECT_EQ(FSCreateFileAndOpenForkUnicode(folder, QString::fromLatin1(taken), &fork, &other), dupFNErr) << taken;
        // On failure no reference is handed out.
        EXPECT_TRUE(other.isNull());
    }
    EXPECT_FALSE(QFile::exists(box.file(QStringLiteral("victim"))));
    EXPECT_EQ(FSCreateFileAndOpenForkUnicode(folder, QStringLiteral("a/b"), &fork, nullptr), bdNamErr);
}

TEST(Files, NamesNameExactlyOneItemOfTheFolder)
{
    Sandbox box;
    const FSRef folder = refOf(box.path());
    // With this folder in place, "sub/x" would be a path that could be created, so its refusal is
    // due to the name check alone.
    ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("sub")));
    // Names that are empty, mean the folder itself or its parent, lead into another folder, or
    // hold a zero character, at which a C string would end early.
    const QString bad[] = {QString(),
                           QStringLiteral("."),
                           QStringLiteral(".."),
                           QStringLiteral("sub/x"),
                           QStringLiteral("../escape"),
                           QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")};
    for (const QString& name : bad) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(FSIsValidName(name));
        EXPECT_EQ(FSCreateFileUnicode(folder, name, nullptr), bdNamErr);
        EXPECT_EQ(FSCreateDirectoryUnicode(folder, name, nullptr), bdNamErr);
        EXPECT_EQ(FSMakeFSRefUnicode(folder, name, nullptr), bdNamErr);
    }
    EXPECT_FALSE(QFile::exists(box.file(QStringLiteral("sub/x"))));
}

TEST(Files, UnicodeNamesRoundTrip)
{
    Sandbox box;
    const FSRef folder = refOf(box.path());
    // Mixes several scripts, accented letters and a character outside the basic plane, which takes
    // two UTF-16 units.
    const QString name =
        QStringLiteral("\u5199\u771f \u0394\u03b5\u03bb\u03c6\u03bf\u03af \u00e9t\u00e9 \U0001F4F7.png");
    FSRef made;
    ASSERT_EQ(FSCreateFileUnicode(folder, name, &made), noErr);
    FSRef found;
    ASSERT_EQ(FSMakeFSRefUnicode(folder, name, &found), noErr);
    EXPECT_EQ(found, made);
    QString catalogName;
    FSRef parent;
    ASSERT_EQ(FSGetCatalogInfo(found, nullptr, &catalogName, nullptr, &parent), noErr);
    EXPECT_EQ(catalogName, name);
    EXPECT_EQ(parent, folder);
    // Asks Qt for the listing as well, so the name is checked on disk and not just between the
    // calls under test.
    EXPECT_TRUE(QDir(box.path()).entryList().contains(name));
}

TEST(Files, CatalogInfoDescribesTheItemAndNumbersFolders)
{
    Sandbox box;
    writeFile(box.file(QStringLiteral("f")), QByteArray(1234, 'x'));
    ASSERT_TRUE(QDir(box.path()).mkdir(QStringLiteral("d")));
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("d")), box.file(QStringLiteral("link"))));

    FSCatalogInfo info;
    ASSERT_EQ(FSGetCatalogInfo(refOf(box.file(QStringLiteral("f"))), &info, nullptr, nullptr, nullptr), noErr);
    EXPECT_FALSE(info.isFolder);
    EXPECT_EQ(info.dataLogicalSize, 1234u);
    EXPECT_GT(info.contentModDate, 0);
    EXPECT_GT(info.createDate, 0);

    // The link is described as itself: an alias, and not a folder even though it points to one.
    ASSERT_EQ(FSGetCatalogInfo(refOf(box.file(QStringLiteral("link"))), &info, nullptr, nullptr, nullptr), noErr);
    EXPECT_TRUE(info.isAlias);
    EXPECT_FALSE(info.isFolder);

    const FSRef d = refOf(box.file(QStringLiteral("d")));
    ASSERT_EQ(FSGetCatalogInfo(d, &info, nullptr, nullptr, nullptr), noErr);
    EXPECT_TRUE(info.isFolder);
    FSRef back;
    // The number from the catalogue call above is enough to find the folder again, without its
    // path. The root folder has a fixed number, checked below.
    ASSERT_EQ(FSResolveNodeID(-1, info.nodeID, &back), noErr);
    EXPECT_EQ(back, d);
    ASSERT_EQ(FSGetCatalogInfo(refOf(QStringLiteral("/")), &info, nullptr, nullptr, nullptr), noErr);
    EXPECT_EQ(info.nodeID, fsRtDirID);
}

TEST(Files, ForksReadAndWriteInPlaceAndLockedFilesRefuseWriting)
{
    Sandbox box;
    writeFile(box.file(QStringLiteral("f")), "0123456789");
    const FSRef ref = refOf(box.file(QStringLiteral("f")));
    FSIORefNum fork = 0;
    ASSERT_EQ(FSOpenFork(ref, fsRdWrPerm, &fork), noErr);
    ByteCount count = 0;
    // Overwrites three bytes from offset 2, so "234" becomes "abc" and the rest of the file stays.
    EXPECT_EQ(FSWriteFork(fork, fsFromStart, 2, 3, "abc", &count), noErr);
    EXPECT_EQ(count, 3u);
    char buffer[16] = {};
    // Asks for 16 bytes of a 10-byte file: the 10 are delivered and counted, and the end of file
    // is still reported as an error. Callers must look at the count even then.
    EXPECT_EQ(FSReadFork(fork, fsFromStart, 0, 16, buffer, &count), eofErr);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(std::string(buffer, 10), "01abc56789"); // not shortened
    std::int64_t size = 0;
    EXPECT_EQ(FSGetForkSize(fork, &size), noErr);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(FSCloseFork(fork), noErr);
    // Once closed, the fork number is no longer valid, and closing it again is an error.
    EXPECT_EQ(FSCloseFork(fork), rfNumErr);

    ASSERT_TRUE(QFile::setPermissions(ref.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A file without write permission refuses at opening. If it is opened for reading, the refusal
    // comes at the write instead, with another code.
    EXPECT_EQ(FSOpenFork(ref, fsRdWrPerm, &fork), fLckdErr);
    ASSERT_EQ(FSOpenFork(ref, fsRdPerm, &fork), noErr);
    EXPECT_EQ(FSWriteFork(fork, fsFromStart, 0, 1, "z", &count), permErr);
    EXPECT_EQ(FSCloseFork(fork), noErr);
    EXPECT_EQ(FSOpenFork(refOf(box.path()), fsRdPerm, &fork), notAFileErr);
}

TEST(Files, AliasesResolveThroughChainsAndLoopsFail)
{
    Sandbox box;
    writeFile(box.file(QStringLiteral("target")), "t");
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("target")), box.file(QStringLiteral("one"))));
    // A relative target counts from the folder that holds the link, so "two" leads to "one" and
    // from there to "target".
    ASSERT_TRUE(QFile::link(QStringLiteral("one"), box.file(QStringLiteral("two")))); // relative link
    // The two links point at each other; the first is made while its target does not exist yet.
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("loopB")), box.file(QStringLiteral("loopA"))));
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("loopA")), box.file(QStringLiteral("loopB"))));

    FSRef ref = refOf(box.file(QStringLiteral("two")));
    // Both flags start at the opposite of what is expected, so the checks show that the call set
    // them.
    bool isFolder = true;
    bool wasAliased = false;
    ASSERT_EQ(FSResolveAliasFile(&ref, true, &isFolder, &wasAliased), noErr);
    EXPECT_EQ(ref.path, box.file(QStringLiteral("target")));
    EXPECT_TRUE(wasAliased);
    EXPECT_FALSE(isFolder);

    FSRef plain = ref;
    // An item that is no link resolves to itself, and wasAliased, still true from the call before,
    // must be set back to false.
    ASSERT_EQ(FSResolveAliasFile(&plain, true, nullptr, &wasAliased), noErr);
    EXPECT_EQ(plain, ref);
    EXPECT_FALSE(wasAliased);

    FSRef loop = refOf(box.file(QStringLiteral("loopA")));
    const FSRef before = loop;
    // A loop has no end to resolve to, so it is reported as not found and the reference is left
    // alone.
    EXPECT_EQ(FSResolveAliasFile(&loop, true, nullptr, nullptr), fnfErr);
    EXPECT_EQ(loop, before);
}

TEST(Files, VisitedFoldersCountAFolderAndItsLinksOnce)
{
    Sandbox box;
    ASSERT_TRUE(QDir(box.path()).mkpath(QStringLiteral("a/b")));
    // The link leads back up to "a", so "a/b/up" is "a" again and "a/b/up/b" is "a/b" again.
    // enter() answers false for a folder already entered by another path.
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("a")), box.file(QStringLiteral("a/b/up"))));
    FSVisitedFolders visited;
    EXPECT_TRUE(visited.enter(refOf(box.file(QStringLiteral("a")))));
    EXPECT_TRUE(visited.enter(refOf(box.file(QStringLiteral("a/b")))));
    EXPECT_FALSE(visited.enter(refOf(box.file(QStringLiteral("a/b/up")))));
    EXPECT_FALSE(visited.enter(refOf(box.file(QStringLiteral("a/b/up/b")))));
}

TEST(Files, FolderItemsAreListedInNameOrder)
{
    Sandbox box;
    // Written out of order so that the sorted result cannot come from the order of creation. The
    // hidden file is listed too, and its dot sorts ahead of the letters.
    for (const char* name : {"c", "a", ".hidden", "b"})
        writeFile(box.file(QString::fromLatin1(name)), "");
    std::vector<FSRef> items;
    ASSERT_EQ(FSGetFolderItems(refOf(box.path()), &items), noErr);
    QStringList names;
    for (const FSRef& item : items)
        names << QFileInfo(item.path).fileName();
    EXPECT_EQ(names,
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(FSGetFolderItems(items.front(), &items), dirNFErr);
}

TEST(Files, BuiltInResourcesAreReadOnlyItems)
{
    // Paths that begin with ":/" name Qt resources built into the program. They have parents and
    // sizes as files do, but opening for writing and creating beside them are refused.
    const FSRef readme = refOf(QStringLiteral(":/texts/README.txt"));
    FSRef parent;
    ASSERT_EQ(FSGetCatalogInfo(readme, nullptr, nullptr, nullptr, &parent), noErr);
    EXPECT_EQ(parent.path, QStringLiteral(":/texts"));
    FSIORefNum fork = 0;
    EXPECT_EQ(FSOpenFork(readme, fsRdWrPerm, &fork), permErr);
    ASSERT_EQ(FSOpenFork(readme, fsRdPerm, &fork), noErr);
    std::int64_t size = 0;
    EXPECT_EQ(FSGetForkSize(fork, &size), noErr);
    EXPECT_GT(size, 0);
    EXPECT_EQ(FSCloseFork(fork), noErr);
    EXPECT_EQ(FSCreateFileUnicode(parent, QStringLiteral("new"), nullptr), permErr);
}

TEST(Files, WalksThroughLinksWithoutLooping)
{
    Sandbox box;
    QDir dir(box.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("root/a/deep")) && dir.mkpath(QStringLiteral("root/b"))
                && dir.mkpath(QStringLiteral("other")));
    for (const char* name : {"root/1.png", "root/a/2.png", "root/a/deep/3.png", "other/4.png"})
        writeFile(box.file(QString::fromLatin1(name)), "");
    // The tree has a link back to the root, a link from a folder to itself, a link to a folder
    // outside the root, and a link to nothing.
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("root")), box.file(QStringLiteral("root/a/deep/up")))); // a loop
    ASSERT_TRUE(
        QFile::link(box.file(QStringLiteral("root/b")), box.file(QStringLiteral("root/b/self")))); // a loop onto itself
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("other")),
                            box.file(QStringLiteral("root/b/other")))); // a folder behind a link
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("nowhere")), box.file(QStringLiteral("root/dangling"))));

    QStringList seen;
    // Returning true keeps the walk going. Paths are noted relative to the sandbox.
    const auto record = [&](const FSRef& item) {
        seen << QDir(box.path()).relativeFilePath(item.path);
        return true;
    };
    const auto always = [](const FSRef&) { return true; };
    EXPECT_TRUE(FSWalkFolder(refOf(box.file(QStringLiteral("root"))), always, record));
    // The walk goes by name and enters a folder before moving on to its next sibling. The file
    // behind the link is reported under its real folder, "other/4.png". The two loops add nothing,
    // and the link to nothing is reported as an item.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("root/1.png"), QStringLiteral("root/a/2.png"),
                                 QStringLiteral("root/a/deep/3.png"), QStringLiteral("other/4.png"),
                                 QStringLiteral("root/dangling")}));

    seen.clear();
    // Keeps the walk out of "b". A folder that is not entered is passed on as an item itself, and
    // what lies behind it is not seen.
    const auto notB = [&](const FSRef& f) { return !f.path.endsWith(QLatin1String("/b")); };
    EXPECT_TRUE(FSWalkFolder(refOf(box.file(QStringLiteral("root"))), notB, record));
    EXPECT_TRUE(seen.contains(QStringLiteral("root/b")));
    EXPECT_FALSE(seen.contains(QStringLiteral("other/4.png")));

    seen.clear();
    // A false from the item callback stops the walk at once: one item is seen, and the walk itself
    // answers false.
    EXPECT_FALSE(FSWalkFolder(refOf(box.file(QStringLiteral("root"))), always, [&](const FSRef& item) {
        record(item);
        return false;
    }));
    EXPECT_EQ(seen.size(), 1);
}
