/*
 * Checks the alert helpers: warnings, notices, stop alerts, assertions, and the fatal stop that
 * can offer a bug report by mail. Tests queue button answers in the alert fake, call a helper,
 * then inspect the recorded alerts, opened URLs and exit statuses. The terminator fake throws
 * Terminated so that a fatal path returns to the test. The death tests instead run the real
 * terminator and the sanitizer checks in child processes, where the exit status itself is the
 * result.
 */
#include "platform/foundation/CFPreferences.h"
#include "platform/services/Terminator.h"
#include "support/fakes.h"
#include "support/sanitizers.h"
#include "toolkit/commonprocs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <limits>
#include <memory>
#include <string>

using testsupport::alerts;
using testsupport::launcher;
using testsupport::Terminated;
using testsupport::terminator;

namespace {

class Alerts : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
    // Needs at least one recorded alert, since last() on an empty list is invalid. The reference
    // is for immediate use, because the next alert changes the list.
    const AlertRequest& last() const { return alerts().shown.last(); }
};

// Sets the bug-report recipient for one test and removes it afterwards.
class RecipientSetting {
public:
    explicit RecipientSetting(const QString& value) { CFPreferencesSetAppValue(kBugReportRecipientKey, value); }
    // Removal sits in the destructor so that it also happens when a failed ASSERT leaves the test
    // early; otherwise the setting would leak into later tests.
    ~RecipientSetting() { CFPreferencesSetAppValue(kBugReportRecipientKey, QVariant()); }
};

} // namespace

TEST_F(Alerts, StandardWarningShowsACancelButtonOnlyWhenNamed)
{
    // Answers are used up in order, one for each alert: the first call returns 1, the second 2.
    alerts().answers = {1, 2};
    EXPECT_EQ(COMMONPROCS_STANDARDWARNING("Head", "Text", "Go", ""), 1);
    EXPECT_EQ(last().style, AlertStyle::Caution);
    EXPECT_EQ(last().headline, "Head");
    EXPECT_EQ(last().message, "Text");
    EXPECT_EQ(last().buttons, QStringList{"Go"});
    EXPECT_EQ(COMMONPROCS_STANDARDWARNING("Head", "Text", "Go", "Stay"), 2);
    EXPECT_EQ(last().buttons, (QStringList{"Go", "Stay"}));
}

TEST_F(Alerts, WarningWithOptionKeepsTheOtherButtonInItsPlace)
{
    alerts().answers = {3};
    EXPECT_EQ(COMMONPROCS_STANDARDWARNINGWITHOPTION("H", "M", "Yes", "", "Maybe"), 3);
    // The empty middle name stays as a placeholder, so the third button still answers 3. An empty
    // name at the end is simply dropped, as the next call shows.
    EXPECT_EQ(last().buttons, (QStringList{"Yes", "", "Maybe"}));
    COMMONPROCS_STANDARDWARNINGWITHOPTION("H", "M", "Yes", "No", "");
    EXPECT_EQ(last().buttons, (QStringList{"Yes", "No"}));
}

TEST_F(Alerts, NotifiersUseTheirOwnHeadlineAndButtonSpelling)
{
    COMMONPROCS_NOTIFY("Something happened");
    EXPECT_EQ(last().headline, "qo/r luma vista advises:");
    EXPECT_EQ(last().message, "Something happened");
    // The two notifiers label their button differently, "OK" here and "Ok" below, and the spelling
    // is part of what is checked.
    EXPECT_EQ(last().buttons, QStringList{"OK"});

    COMMONPROCS_NOTIFYWITHHEADLINE("My headline", "My text");
    EXPECT_EQ(last().headline, "My headline");
    EXPECT_EQ(last().buttons, QStringList{"Ok"});
}

TEST_F(Alerts, NotifyAndDecrementCountsDownToZero)
{
    SInt16 counter = 3;
    COMMONPROCS_NOTIFYANDDECREMENT("m", counter);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(alerts().shown.size(), 1);
    // At zero or below, the helper neither shows an alert nor changes the counter, so the total
    // stays at the single alert from the start value 3.
    for (SInt16 start : {SInt16(0), SInt16(-4)}) {
        counter = start;
        COMMONPROCS_NOTIFYANDDECREMENT("m", counter);
        EXPECT_EQ(counter, start);
    }
    EXPECT_EQ(alerts().shown.size(), 1);
}

TEST_F(Alerts, DebugNotifiersShowOnlyWhenFlagged)
{
    COMMONPROCS_NOTIFYONDEBUG(false, "a");
    COMMONPROCS_NOTIFYWITHHEADLINEONDEBUG(false, "h", "b");
    EXPECT_TRUE(alerts().shown.isEmpty());
    COMMONPROCS_NOTIFYONDEBUG(true, "a");
    COMMONPROCS_NOTIFYWITHHEADLINEONDEBUG(true, "h", "b");
    ASSERT_EQ(alerts().shown.size(), 2);
    EXPECT_EQ(alerts().shown[1].headline, "h");
}

TEST_F(Alerts, SaveChangesAnswersTrueForSave)
{
    // 1 is "Save" and gives true; 2 is "Discard" and gives false.
    alerts().answers = {1, 2};
    EXPECT_TRUE(COMMONPROCS_SAVECHANGES("Beach"));
    EXPECT_EQ(last().headline, "Save Changes?");
    EXPECT_EQ(last().message,
              "The strip \"Beach\" has been changed, and the changes have not been saved. Save them now?");
    EXPECT_EQ(last().buttons, (QStringList{"Save", "Discard"}));
    EXPECT_FALSE(COMMONPROCS_SAVECHANGES("Beach"));
}

TEST_F(Alerts, StopAlertsShowTheirTextsWithTheDefaultButton)
{
    COMMONPROCS_STANDARDSTOP("Stop", "Now");
    EXPECT_EQ(last().style, AlertStyle::Stop);
    EXPECT_TRUE(last().buttons.isEmpty());

    const char buffer[] = "caf\x8E %d"; // Mac OS Roman e-acute
    // The buffer's bytes are read as Mac OS Roman, and the %d in it is shown as plain text.
    COMMONPROCS_SHOWBUFFER("Buffer", buffer);
    EXPECT_EQ(last().message, QString::fromUtf8("caf\u00e9 %d"));

    // A null string shows no alert at all, so the count must not move.
    const auto before = alerts().shown.size();
    COMMONPROCS_SHOWCFSTRING("Nothing", QString());
    EXPECT_EQ(alerts().shown.size(), before);
    COMMONPROCS_SHOWCFSTRING("Something", QStringLiteral("text"));
    EXPECT_EQ(last().message, "text");
}

TEST_F(Alerts, QuitEndsWithAFailureStatusAndSendsNoMail)
{
    // With a recipient set, the absence of mail can only come from the answer "Quit".
    RecipientSetting recipient("bugs@example.org");
    alerts().answers = {1};
    EXPECT_THROW(COMMONPROCS_TERMINATE("Fatal", "It broke"), Terminated);
    EXPECT_EQ(last().style, AlertStyle::Stop);
    EXPECT_EQ(last().headline, "Fatal");
    EXPECT_EQ(last().buttons, (QStringList{"Quit", "Report Bug"}));
    EXPECT_TRUE(launcher().urls.isEmpty());
    ASSERT_EQ(terminator().statuses.size(), 1);
    EXPECT_NE(terminator().statuses.first(), 0);
}

TEST_F(Alerts, ReportBugOpensTheBugReportMailThenEnds)
{
    RecipientSetting recipient("bugs@example.org");
    alerts().answers = {2};
    EXPECT_THROW(COMMONPROCS_TERMINATE("Fatal", "It broke"), Terminated);
    ASSERT_EQ(launcher().urls.size(), 1);
    // The body joins headline and message as "Fatal: It broke", followed by two carriage returns,
    // each encoded as %0D. The slash in the subject is escaped as well.
    EXPECT_EQ(launcher().urls.first().toEncoded(),
              "mailto:bugs@example.org?subject=bug%20report%20for%20qo%2Fr%20luma%20vista%202.1.2"
              "&body=Fatal%3A%20It%20broke%0D%0DThis%20occured%20when%20I%20tried%20the%20following%3A");
    EXPECT_NE(terminator().statuses.value(0), 0);
}

TEST_F(Alerts, ReportBugWithoutARecipientOpensNothingAndStillEnds)
{
    // A recipient that is no mail address gives no link to open, but the program must still end
    // with one recorded status.
    RecipientSetting recipient("not an address");
    alerts().answers = {2};
    EXPECT_THROW(COMMONPROCS_TERMINATE("Fatal", "It broke"), Terminated);
    EXPECT_TRUE(launcher().urls.isEmpty());
    EXPECT_EQ(alerts().shown.size(), 1); // no assertion about the missing link
    EXPECT_EQ(terminator().statuses.size(), 1);
}

TEST_F(Alerts, AssertStopsOnlyOnNull)
{
    int value = 0;
    // The pointer is tested, not what it points to, so the address of a variable holding 0 passes.
    COMMONPROCS_ASSERT(&value, "fine");
    COMMONPROCS_ASSERT(true, "fine");
    EXPECT_TRUE(alerts().shown.isEmpty());

    EXPECT_THROW(COMMONPROCS_ASSERT(nullptr, "Allocating HICommand from post command"), Terminated);
    EXPECT_EQ(last().headline, "Assertion Failure");
    EXPECT_EQ(last().message, "Assertion failed in: Allocating HICommand from post command");
}

TEST_F(Alerts, AssertionTextIsCutAt255Bytes)
{
    EXPECT_THROW(COMMONPROCS_ASSERT(false, Str255(std::string(240, 'x'))), Terminated);
    // The prefix "Assertion failed in: " has 21 characters; with 240 more the text would be 261,
    // so the last 6 are lost.
    EXPECT_EQ(last().message.size(), 255);
    EXPECT_TRUE(last().message.startsWith("Assertion failed in: xxx"));
}

TEST(FatalStopDeathTest, TheRealTerminatorExitsWithAFailureStatus)
{
    // In this style the child runs the test program afresh instead of continuing from a bare fork,
    // which is sounder when threads exist. The real terminator is installed inside the child only,
    // so the parent keeps its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Terminator::install(std::make_unique<ProcessTerminator>());
            COMMONPROCS_TERMINATE("Fatal", "Child");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

#ifdef UNDER_THE_SANITIZERS
// Under the sanitizers a finding ends a program with 1 by default, the fatal
// stop's own status: a finding in the child above would then pass for it.
TEST(FatalStopDeathTest, ASanitizerFindingEndsWithAStatusOfItsOwn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Accepts a normal exit with any status except the fatal stop's. Each child below ends with
    // EXIT_FAILURE if no finding stops it earlier, so an undetected error fails the test.
    const auto notTheFatalStop = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != EXIT_FAILURE; };
    // Index 4 is one past a block of 4. The volatile index keeps the compiler from working out the
    // access in advance.
    EXPECT_EXIT(
        {
            auto block = std::make_unique<int[]>(4);
            volatile int past = 4;
            block[past] = 1;
            std::exit(EXIT_FAILURE);
        },
        notTheFatalStop, "AddressSanitizer");
    // The same check for signed overflow: the sanitizer has to stop the child here, as merely
    // printing its message would let it reach the excluded status.
    EXPECT_EXIT(
        {
            volatile int largest = std::numeric_limits<int>::max();
            [[maybe_unused]] volatile int overflowed = largest + 1;
            std::exit(EXIT_FAILURE);
        },
        notTheFatalStop, "runtime error");
}
#endif
