/*
 * Checks how a mail message is handed to xdg-email and what the user is told when that fails. The
 * fake launcher records the program and its argument list instead of starting anything, so the
 * tests compare exact arguments. A failure is then fed in through the launcher after the call has
 * returned, and the resulting alert is read from the fakes.
 */
#include "export/cocoasendmail.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Program = std::pair<QString, QStringList>;

class Sendmail : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
    testsupport::Sandbox sandbox;
};

} // namespace

TEST_F(Sendmail, MessageGoesToXdgEmailAsOneArgumentPerField)
{
    // Quotes, a backslash, a new line, a leading "-" and non-ASCII text.
    const QString name = QString::fromUtf8("-\"caf\u00e9\" it's \\ \n\u4e2d.png");
    const QString attachment = sandbox.file(name);
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    ASSERT_TRUE(QFile(attachment).open(QIODevice::WriteOnly));

    sendmailviacocoa(QString(), "A beautiful photo", "Enjoy:\r\r", attachment, false);
    // The empty recipient leaves out "--to" altogether. Each carriage return in the text becomes
    // one newline, and the awkward file name arrives unchanged as a single argument, with no shell
    // quoting added.
    const QList<Program> expected{
        {"xdg-email", {"--utf8", "--subject", "A beautiful photo", "--body", "Enjoy:\n\n", "--attach", attachment}}};
    EXPECT_EQ(testsupport::launcher().started, expected);
    EXPECT_TRUE(testsupport::launcher().programs.isEmpty()) << "never waits for the mail program";
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(Sendmail, RecipientAndMissingPartsAndRelativePaths)
{
    // The first row shows that "\r\n" counts as one line break, not two. With all fields empty
    // only "--utf8" remains. A relative attachment is made absolute, which also keeps "-x.png"
    // from being read as an option.
    const struct {
        QString recipient, subject, content, attachment;
        QStringList arguments;
    } cases[] = {
        {"me@example.org",
         "Hi",
         "a\r\nb",
         "",
         {"--utf8", "--to", "me@example.org", "--subject", "Hi", "--body", "a\nb"}},
        {"", "", "", "", {"--utf8"}},
        {"", "", "", "-x.png", {"--utf8", "--attach", QDir::current().absoluteFilePath("-x.png")}},
    };
    for (const auto& c : cases) {
        testsupport::resetFakes();
        sendmailviacocoa(c.recipient, c.subject, c.content, c.attachment, true);
        // Has to stop the test on failure, since the next line indexes the list.
        ASSERT_EQ(testsupport::launcher().started.size(), 1);
        EXPECT_EQ(testsupport::launcher().started[0].second, c.arguments);
    }
}

TEST_F(Sendmail, AMailProgramThatFailsIsToldWithItsReasonAndTheFile)
{
    const QString attachment = sandbox.file("photo.png");
    // The remedy ends the alert's last sentence: with an attachment it goes on to give the file's
    // path, without one it is just the full stop.
    const struct {
        QString attachment;
        QString remedy;
    } cases[] = {
        {attachment, ", or attach the picture yourself: it is at \"" + attachment + "\"."},
        {"", "."},
    };
    for (const auto& c : cases) {
        testsupport::resetFakes();
        sendmailviacocoa(QString(), "A beautiful photo", "Enjoy:\r\r", c.attachment, false);
        EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
        // The failure arrives only now, after sendmailviacocoa has returned, so the alert must
        // come from whatever the call left registered with the launcher.
        testsupport::launcher().failStarted("xdg-email ended with status 1");
        ASSERT_EQ(testsupport::alerts().shown.size(), 1);
        EXPECT_EQ(testsupport::alerts().shown[0].headline, "Unable to create mail message");
        EXPECT_EQ(testsupport::alerts().shown[0].message,
                  "I was unable to open a new message in your mail program: xdg-email ended with status 1. Please "
                  "install or choose a mail program"
                      + c.remedy);
    }
}
