/*
 * Checks reading a file whole under a size cap. A result carries either the data, a sentence
 * saying why the file could not be read, or the flag that it was too large. The tests use special
 * files, plain files around the cap, a link and a built-in resource.
 */
#include "platform/foundation/FileContents.h"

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
        // The expected sentence comes with each special file, so the reason must match its kind; a
        // file refused this way does not count as too large.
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
    // A link to a regular file is followed and read like its target.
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
    // The cap is inclusive: ten bytes pass with a cap of 10, but with 9 no data is returned, not
    // the first nine bytes. An empty file passes even with a cap of 0.
    for (const auto& c : cases) {
        const FileContents read = readFileContents(box.file(QString::fromLatin1(c.name)), c.cap);
        EXPECT_EQ(read.data, c.data) << c.name << " " << c.cap;
        EXPECT_EQ(read.tooLarge, c.tooLarge) << c.name << " " << c.cap;
        EXPECT_EQ(read.ok(), !c.tooLarge) << c.name << " " << c.cap;
    }
    EXPECT_TRUE(readFileContents(QStringLiteral(":/texts/README.txt"), 1 << 20).ok());
}
