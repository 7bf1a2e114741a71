/*
 * Loads dialogs from .ui fixtures through the nib calls and checks the window, the statuses and
 * the command events that come out. A test opens a window with the fixture's helper, installs the
 * recording handler before showing it, then acts as the user would and compares the recorded
 * command codes in order.
 */
#include "platform/carbon/IBCarbonRuntime.h"
#include "platform/carbon/Controls.h"
#include "support/testutils.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr EventTypeSpec kCommandEvents[] = {{kEventClassCommand, kEventCommandProcess}};

class IBCarbonRuntime : public ::testing::Test {
protected:
    void SetUp() override { AddNibSearchFolder(testsupport::fixturePath("ui")); }

    // Chains the two nib calls, stopping at the first failure, so the status is that of the step
    // that failed. The window then stays null, which is what the failure cases test for.
    WindowPtr open(const QString& nib, const QString& name, OSStatus* status = nullptr)
    {
        IBNibRef ref;
        WindowPtr window;
        OSStatus result = CreateNibReference(nib, &ref);
        if (result == noErr)
            result = CreateWindowFromNib(ref, name, &window);
        if (status)
            *status = result;
        return window;
    }

    // Records the commands that reach the window.
    void recordCommands(WindowRef window)
    {
        // The handler captures the fixture, so the window must not outlive it; the tests keep
        // theirs in a local variable. The count of 1 has to match the entries in kCommandEvents.
        InstallEventHandler(
            window,
            [this](EventRef event, void*) {
                HICommand command;
                GetEventParameter(event, kEventParamDirectObject, typeHICommand, &command);
                commands.push_back(command.commandID);
                return noErr;
            },
            1, kCommandEvents, nullptr, nullptr);
    }

    std::vector<UInt32> commands;
};

} // namespace

TEST_F(IBCarbonRuntime, OpensTheNamedWindowHiddenAndApplicationModal)
{
    WindowPtr window = open("testdialog", "testdialog");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->windowTitle(), "Test dialog");
}

TEST_F(IBCarbonRuntime, FailuresAnswerStatusesThatStayFailuresAsExitCodes)
{
    const struct {
        const char* nib;
        const char* window;
        OSStatus expected;
    } cases[] = {
        {"nosuchfile", "testdialog", nibFileNotFoundErr},
        {"testdialog", "otherwindow", nibWindowNotFoundErr},
    };
    for (const auto& c : cases) {
        OSStatus status = noErr;
        EXPECT_FALSE(open(c.nib, c.window, &status)) << c.nib;
        EXPECT_EQ(status, c.expected) << c.nib;
        // An exit code keeps only the low eight bits of a status: -256, for one, would come out as
        // 0 and read as success.
        EXPECT_NE(status & 0xFF, 0) << c.nib;
    }
    testsupport::Sandbox sandbox;
    QFile broken(sandbox.file("broken.ui"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The XML breaks off inside a tag, so the file exists and opens but cannot be parsed. Building
    // the IBNibRef by hand skips the search for the nib and leads straight to the parse.
    broken.write("<ui version=\"4.0\"><widget class=");
    broken.close();
    WindowPtr window;
    EXPECT_EQ(CreateWindowFromNib(IBNibRef{broken.fileName()}, "broken", &window), nibFileUnreadableErr);
    EXPECT_NE(nibFileUnreadableErr & 0xFF, 0);
}

TEST_F(IBCarbonRuntime, ButtonsEscapeAndCloseBoxSendCommands)
{
    WindowPtr window = open("testdialog", "testdialog");
    ASSERT_TRUE(window);
    recordCommands(window.get());
    window->show();

    window->findChild<QPushButton*>("ok")->click();
    window->findChild<QPushButton*>("account")->click();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCloseEvent closeBox;
    // A spontaneous event is one from the window system, as when the user clicks the close box; a
    // programmatic close is not.
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    QCoreApplication::instance()->notify(window.get(), &closeBox); // sendEvent would make it programmatic

    // Escape and the close box each send the same command, hence the two equal codes at the end.
    EXPECT_EQ(commands, (std::vector<UInt32>{FOUR_CHAR_CODE("ok  "), FOUR_CHAR_CODE("Acct"), FOUR_CHAR_CODE("not!"),
                                             FOUR_CHAR_CODE("not!")}));
    EXPECT_TRUE(window->isVisible()) << "only the handlers end the dialog";
}
