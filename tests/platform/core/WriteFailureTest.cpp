/*
 * Makes atomic writes fail in known ways and checks the reported stage and system reason, and that
 * the earlier file survives. Each case sets up its obstacle, writes, then lifts the obstacle
 * before looking at the results. The last test covers how a reason is joined to a message.
 */
#include "platform/core/WriteFailure.h"

#include "support/testutils.h"
#include "support/writefailures.h"

#include <QDir>

#include <cerrno>
#include <optional>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class WriteFailureTest : public ::testing::Test {
protected:
    Sandbox sandbox;
};

// Each failure names its stage and the system's own reason, and leaves the old
// file and the folder as they were.
TEST_F(WriteFailureTest, AFailedWriteSaysWhereAndWhy)
{
    const QString kept = sandbox.file(QStringLiteral("kept.txt"));
    const QByteArray old("the user's older file");
    const struct {
        const char* what;
        QString target;
        bool readOnlyFolder;
        rlim_t sizeLimit; // 0: none
        WriteFailure expected;
    } cases[] = {
        {"missing folder",
         sandbox.file(QStringLiteral("missing/new.txt")),
         false,
         0,
         {WriteStage::Create, qt_error_string(ENOENT)}},
        {"read-only folder", kept, true, 0, {WriteStage::Create, qt_error_string(EACCES)}},
        {"file size limit reached midway", kept, false, 4096, {WriteStage::Write, qt_error_string(EFBIG)}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(putFileContents(kept, old));
        WriteFailure failure;
        // Starts as true so that only the call itself can turn it false.
        bool written = true;
        {
            // Both guards live just for this block: they must be gone before the checks, and
            // before the next case writes the old file again.
            std::optional<PermissionsEnforced> enforced;
            std::optional<FileSizeLimit> limit;
            if (c.readOnlyFolder) {
                setFolderWritable(sandbox.path(), false);
                enforced.emplace();
            }
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            // The 100000 bytes overrun the 4096 limit, so that case fails after the file was
            // created, in the Write stage rather than Create.
            written = writeFileAtomically(c.target, QByteArray(100000, 'x'), &failure);
        }
        // Undone for every case, since the next putFileContents needs a writable folder.
        setFolderWritable(sandbox.path(), true);
        EXPECT_FALSE(written) << c.what;
        EXPECT_EQ(failure.stage, c.expected.stage) << c.what;
        EXPECT_EQ(failure.reason, c.expected.reason) << c.what;
        EXPECT_EQ(fileContents(kept), old) << c.what;
        // A partly written file left beside the old one would show up as a second name.
        EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files), QStringList{"kept.txt"}) << c.what;
    }

    // A later success clears the failure.
    WriteFailure failure{WriteStage::Write, QStringLiteral("stale")};
    EXPECT_TRUE(writeFileAtomically(kept, "new", &failure));
    EXPECT_FALSE(failure.failed());
    EXPECT_EQ(fileContents(kept), "new");
}

TEST_F(WriteFailureTest, TheReasonFollowsTheTextUnchanged)
{
    EXPECT_EQ(appendingReason(QStringLiteral("Unable to export."), QStringLiteral("No space left on device")),
              QStringLiteral("Unable to export. (No space left on device)"));
    // With no reason the text stays bare, without empty brackets.
    EXPECT_EQ(appendingReason(QStringLiteral("Unable to export."), QString()), QStringLiteral("Unable to export."));
}

} // namespace
