#include "platform/core/FileContents.h"

#include "support/specialfiles.h"
#include "support/testutils.h"
#include "support/writefailures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace testsupport;

TEST(FileContents, ReadsOnlyRegularFilesAndSaysWhyNot)
{
    Sandbox box;
    const std::vector<SpecialFile> special = makeSpecialFiles(box.path(), QStringLiteral("jpg"));
    PermissionsEnforced enforced;
    for (const SpecialFile& file : special) {
        const FileContents read = readFileContents(box.file(file.name), 1 << 20);
        EXPECT_TRUE(read.data.isEmpty()) << file.name.toStdString();
        EXPECT_EQ(read.failure, file.reason) << file.name.toStdString();
        EXPECT_FALSE(read.tooLarge);
    }
    EXPECT_EQ(readFileContents(box.file(QStringLiteral("gone.jpg")), 1 << 20).failure,
              QStringLiteral("The file does not exist."));
}

TEST(FileContents, ReadsWholeFilesUpToTheCap)
{
    Sandbox box;
    ASSERT_TRUE(putFileContents(box.file(QStringLiteral("ten")), "0123456789"));
    ASSERT_TRUE(putFileContents(box.file(QStringLiteral("empty")), {}));
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("ten")), box.file(QStringLiteral("link"))));
    const struct {
        const char* name;
        qint64 cap;
        QByteArray data;
        bool tooLarge;
    } cases[] = {
        {"ten", 10, "0123456789", false},
        {"ten", 9, {}, true},
        {"empty", 0, "", false},
        {"link", 10, "0123456789", false},
    };
    for (const auto& c : cases) {
        const FileContents read = readFileContents(box.file(QString::fromLatin1(c.name)), c.cap);
        EXPECT_EQ(read.data, c.data) << c.name << " " << c.cap;
        EXPECT_EQ(read.tooLarge, c.tooLarge) << c.name << " " << c.cap;
        EXPECT_EQ(read.ok(), !c.tooLarge) << c.name << " " << c.cap;
    }
    EXPECT_TRUE(readFileContents(QStringLiteral(":/texts/README.txt"), 1 << 20).ok());
}

// An opened file is read later, in parts, as it is by then: grown within the
// cap or cut short, it gives what it holds; grown past the cap, it is refused
// as a whole read would refuse it.
TEST(FileContents, ReadsAnOpenedFileLaterAsItIsThen)
{
    Sandbox box;
    const QString path = box.file(QStringLiteral("file"));
    ASSERT_TRUE(putFileContents(path, "0123456789"));
    const OpenedFile file(path, 12);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.size(), 10);
    const QByteArray head = file.readOn({}, 4).data;
    ASSERT_EQ(head, "0123");
    const auto append = [&path](const QByteArray& bytes) {
        QFile out(path);
        return out.open(QIODevice::Append) && out.write(bytes) == bytes.size();
    };
    EXPECT_EQ(file.readOn(head).data, "0123456789");
    EXPECT_EQ(file.readOn(head, 6).data, "012345");
    ASSERT_TRUE(append("ab"));
    EXPECT_EQ(file.readOn(head).data, "0123456789ab");
    ASSERT_TRUE(append("c"));
    const FileContents grown = file.readOn(head);
    EXPECT_TRUE(grown.tooLarge);
    EXPECT_EQ(grown.failure, readFileContents(path, 12).failure);
    ASSERT_TRUE(QFile::resize(path, 6));
    EXPECT_EQ(file.readOn(head).data, "012345");

    const OpenedFile gone(box.file(QStringLiteral("gone")), 12);
    EXPECT_FALSE(gone.ok());
    EXPECT_EQ(gone.readOn({}).failure, QStringLiteral("The file does not exist."));
}

// A read makes room for what it reads alone, a head of a large file for the
// head; where the room cannot be had, for the read or, reading on in parts,
// for the whole file at once, it gives no bytes but why, and throws nothing.
TEST(FileContents, MakesRoomForWhatItReadsAndSaysWhenThereIsNone)
{
    Sandbox box;
    const QString path = box.file(QStringLiteral("large"));
    ASSERT_TRUE(putFileContents(path, QByteArray(1 << 20, 'x')));
    const OpenedFile file(path, 1 << 30);
    constexpr qint64 kMost = 64 * 1024;
    const FileMemoryRefused refused([](qint64 bytes) { return bytes > kMost; });
    const struct {
        const char* what;
        qint64 end;
        OpenedFile::Room room;
        bool outOfMemory;
    } cases[] = {
        {"the head", kMost, OpenedFile::Room::ForTheRead, false},
        {"the whole file", -1, OpenedFile::Room::ForTheRead, true},
        {"a part, with room for the whole file", kMost, OpenedFile::Room::ForTheWholeFile, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileContents read = file.readOn({}, c.end, c.room);
        EXPECT_EQ(read.outOfMemory, c.outOfMemory);
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(read.failure, c.outOfMemory ? QStringLiteral("There is not enough memory to read it.") : QString());
        EXPECT_EQ(read.data.size(), c.outOfMemory ? 0 : kMost);
    }
    EXPECT_TRUE(readFileContents(path, 1 << 30).outOfMemory);
}
