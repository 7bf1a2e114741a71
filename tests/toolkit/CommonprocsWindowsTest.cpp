/*
 * Drives the window helpers through real Qt widgets and the Carbon-style event layer: command
 * codes, nib windows, modal loops, key state, window edges and redrawing. In the dialog tests a
 * window is opened from a nib, a handler is installed on it, and a zero timer posts commands once
 * the modal loop runs. The handler records the item hit and quits the loop, so control returns to
 * the test for its checks. The fixture resets the fakes and registers the folder with the test
 * dialogs first, without which these windows are not found.
 */
#include "platform/carbon/IBCarbonRuntime.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/carbonmacros.h"
#include "toolkit/commonprocs_windows.h"

#include <QPaintEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

using testsupport::Terminated;

namespace {

constexpr EventTypeSpec kCommandEvents[] = {{kEventClassCommand, kEventCommandProcess}};

// A dialog's handler as the dialogs of this application have it: every command
// first sets the item hit to -1; "ok  " and "not!" record 1 and 2 and end the
// modal loop; "xxxx" is taken and changes nothing else.
struct DialogHandler {
    SInt16 itemHit = 0;

    // The window is passed as user data so that the handler can quit the loop of the window it was
    // installed on. The lambda keeps a pointer to this object, which must therefore stay alive and
    // in place while commands can arrive.
    void installOn(WindowRef window)
    {
        CARBONMACROS_INSTALLWINDOWEVENTHANDLER(
            window,
            [this](EventRef event, void* userData) {
                HICommand command;
                GetEventParameter(event, kEventParamDirectObject, typeHICommand, &command);
                // Set before the command is examined, so that even a command that is not handled
                // leaves a trace: -1 means seen, 0 means never called.
                itemHit = -1;
                if (command.commandID == FOUR_CHAR_CODE("xxxx"))
                    return noErr;
                if (command.commandID == FOUR_CHAR_CODE("ok  "))
                    itemHit = 1;
                else if (command.commandID == FOUR_CHAR_CODE("not!"))
                    itemHit = 2;
                else
                    return eventNotHandledErr;
                QuitAppModalLoopForWindow(static_cast<WindowRef>(userData));
                return noErr;
            },
            1, kCommandEvents, window, nullptr);
    }
};

class DialogWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        AddNibSearchFolder(testsupport::fixturePath("ui"));
    }
};

} // namespace

TEST(CommandCodes, PackFirstCharacterHighAndRoundTrip)
{
    const struct {
        const char* text;
        UInt32 code;
        const char* back;
    } cases[] = {
        {"not!", 0x6E6F7421, "not!"},
        {"ok  ", 0x6F6B2020, "ok  "},
        {"ok", 0x6F6B2020, "ok  "}, // padded with blanks
        {"", 0x20202020, "    "},
        {"Acct and more", 0x41636374, "Acct"},
        {"\xFF\x80\x01\x7F", 0xFF80017F, "\xFF\x80\x01\x7F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(COMMONPROCS_STRING2COMMANDID(c.text), c.code) << c.text;
        EXPECT_EQ(COMMONPROCS_STRING2COMMAND(c.text), c.code) << c.text;
        EXPECT_EQ(COMMONPROCS_COMMANDID2STRING(c.code).str(), c.back) << c.text;
        EXPECT_EQ(CARBONMACROS_COMMANDID2STR(c.code).str(), c.back) << c.text;
        EXPECT_EQ(COMMONPROCS_COMMAND2STRING(c.code), c.back) << c.text;
    }
}

TEST_F(DialogWindows, CommandFromATimerEndsTheLoopBeforeThePostReturnsAndTheLastDecides)
{
    WindowPtr window = COMMONPROCS_OPENNIBWINDOW("testdialog", "testdialog");
    DialogHandler handler;
    handler.installOn(window.get());
    SInt16 afterFirst = 0;
    // A zero timer fires only when events are processed, that is, once RunAppModalLoopForWindow
    // below is running.
    QTimer::singleShot(0, [&] {
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("ok  ");
        // Read between the two posts: the value 1 shows that the handler ran inside the first call
        // and was not queued. The second post still arrives although the loop has been told to
        // quit, so 2 is the final value.
        afterFirst = handler.itemHit;
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("not!");
    });
    // Ends the loop only if the commands did not, so that a fault fails instead of hanging.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] { QuitAppModalLoopForWindow(window.get()); });
    rescue.start(60000);

    ShowWindow(window.get());
    SelectWindow(window.get());
    EXPECT_EQ(RunAppModalLoopForWindow(window.get()), noErr);

    // A single-shot timer is inactive after it has fired, so an active one proves that the
    // commands ended the loop.
    EXPECT_TRUE(rescue.isActive()) << "the commands did not end the loop";
    EXPECT_EQ(afterFirst, 1);
    EXPECT_EQ(handler.itemHit, 2);
    EXPECT_TRUE(window->isVisible()) << "the window stays until it is disposed of";
}

TEST_F(DialogWindows, ButtonsAndUnknownCommandsReachTheHandler)
{
    WindowPtr window = COMMONPROCS_OPENNIBWINDOW("testdialog", "testdialog");
    DialogHandler handler;
    handler.installOn(window.get());
    SInt16 afterUnknown = 0;
    SInt16 afterAccepted = 0;
    QTimer::singleShot(0, [&] {
        COMMONPROCS_POSTCOMMANDTOWINDOW("Acct", window.get());
        // The handler declines this command, yet -1 instead of the initial 0 proves that it was
        // asked. The loop keeps running, as neither this command nor "xxxx" quits it.
        afterUnknown = handler.itemHit;
        COMMONPROCS_POSTCOMMAND("xxxx");
        afterAccepted = handler.itemHit;
        QTest::keyClick(window.get(), Qt::Key_Return); // the default button, "ok  "
    });
    RunAppModalLoopForWindow(window.get());

    EXPECT_EQ(afterUnknown, -1);
    EXPECT_EQ(afterAccepted, -1);
    EXPECT_EQ(handler.itemHit, 1);
}

TEST_F(DialogWindows, PostWithoutWindowGoesToTheApplicationOrNowhere)
{
    SInt16 appItem = 0;
    EventHandlerRef ref;
    CARBONMACROS_INSTALLAPPLICATIONEVENTHANDLER(
        [&](EventRef, void*) {
            ++appItem;
            return noErr;
        },
        1, kCommandEvents, nullptr, &ref);
    // With a window in front the commands could go to it, and the count below would say nothing
    // about the application's handler.
    ASSERT_EQ(FrontNonFloatingWindow(), nullptr);
    COMMONPROCS_POSTCOMMAND("ok  ");
    COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("ok  ");
    // The handler refers to a local variable, so it must be removed before the test returns.
    RemoveEventHandler(ref);
    // Two posts but one count: exactly one of the two calls falls back to the application when
    // there is no window, and the other does nothing.
    EXPECT_EQ(appItem, 1);
}

TEST_F(DialogWindows, EmptyFileNameMeansMain)
{
    WindowPtr window = COMMONPROCS_OPENNIBWINDOW("", "main");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Main");
    // Opening does not show the window; the caller does that with ShowWindow once its handlers are
    // in place.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DialogWindows, OpeningFailureEndsTheProcessWithItsStatusAfterSayingWhy)
{
    const struct {
        const char* nib;
        const char* window;
        OSStatus status;
    } cases[] = {
        {"nosuchfile", "nosuchwindow", nibFileNotFoundErr},
        {"testdialog", "nosuchwindow", nibWindowNotFoundErr},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        // The fakes turn the end of the process into a Terminated exception that carries the exit
        // status. Reaching the line after the call means that it returned, which is a failure by
        // itself.
        try {
            COMMONPROCS_OPENNIBWINDOW(c.nib, c.window);
            ADD_FAILURE() << "returned for " << c.nib;
        } catch (const Terminated& stop) {
            EXPECT_EQ(stop.status, c.status) << c.nib;
        }
        const std::string said = testing::internal::GetCapturedStderr();
        // The message on stderr must name the file, the window and the status, since no alert is
        // shown in this case.
        EXPECT_NE(said.find(c.nib), std::string::npos) << said;
        EXPECT_NE(said.find(c.window), std::string::npos) << said;
        EXPECT_NE(said.find(std::to_string(c.status)), std::string::npos) << said;
    }
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST(KeyMap, BitOfByteAndTheSpaceKey)
{
    KeyMap keys{};
    // Code 0x31 is 49: 49 / 8 = 6 selects the byte and 49 % 8 = 1 the bit, hence 0x02. The two
    // codes tested below differ from it in one part each: 0x30 is bit 0 of the same byte, 0x39 is
    // bit 1 of byte 7.
    keys[6] = 0x02; // code 0x31: byte 6, bit 1
    EXPECT_TRUE(COMMONPROCS_ISKEYDOWN(0x31, keys));
    EXPECT_FALSE(COMMONPROCS_ISKEYDOWN(0x30, keys));
    EXPECT_FALSE(COMMONPROCS_ISKEYDOWN(0x39, keys));
    keys.fill(0xFF);
    EXPECT_TRUE(COMMONPROCS_ISKEYDOWN(127, keys));
    // Code 127 is the last bit of byte 15. Code 128 would lie in byte 16, so it must be answered
    // with false and not looked up.
    EXPECT_FALSE(COMMONPROCS_ISKEYDOWN(128, keys));

    QWidget window;
    window.show();
    QTest::keyPress(&window, Qt::Key_Space);
    EXPECT_TRUE(COMMONPROCS_ISSPACEDOWN());
    QTest::keyRelease(&window, Qt::Key_Space);
    EXPECT_FALSE(COMMONPROCS_ISSPACEDOWN());
}

TEST(WindowEdges, MoveSidewaysToTheFramesEdge)
{
    QWidget window;
    window.setGeometry(100, 80, 200, 150);
    window.show();
    Rect frame;
    SetRect(frame, 10, 20, 1000, 700);

    const int top = window.frameGeometry().top();

    COMMONPROCS_MOVEWINDOWTORIGHTEDGE(&window, frame);
    // Left plus width is used because QRect::right() is one less than the true edge. The frame
    // around the window counts, not just its contents.
    EXPECT_EQ(window.frameGeometry().left() + window.frameGeometry().width(), 1000);
    EXPECT_EQ(window.frameGeometry().top(), top);
    COMMONPROCS_MOVEWINDOWTOLEFTEDGE(&window, frame);
    EXPECT_EQ(window.frameGeometry().left(), 10);
    EXPECT_EQ(window.frameGeometry().top(), top);
    EXPECT_EQ(window.size(), QSize(200, 150));
}

namespace {

class PaintRecorder : public QWidget {
public:
    QList<QRect> painted;

protected:
    // Keeps the rectangle of each paint event, so a test can tell both how often and how much was
    // painted.
    void paintEvent(QPaintEvent* event) override { painted.append(event->rect()); }
};

} // namespace

TEST(WindowRedraw, FlushPaintsTheWholeWindowNowAndInvalidateLater)
{
    PaintRecorder window;
    window.setGeometry(300, 200, 120, 90);
    window.show();
    // Lets the painting caused by show() happen first; otherwise it would be counted with the
    // events under test.
    QCoreApplication::processEvents();
    window.painted.clear();

    COMMONPROCS_FLUSHWINDOWBUFFER(&window);
    // No events are processed between the call and this check, so the painting must have happened
    // inside the call.
    ASSERT_EQ(window.painted.size(), 1);
    EXPECT_EQ(window.painted.first(), QRect(0, 0, 120, 90));

    window.painted.clear();
    COMMONPROCS_INVALIDATEWINDOW(&window);
    COMMONPROCS_INVALIDATEWINDOW(nullptr);
    // Invalidating only requests a repaint. It comes with the next round of events, as one event
    // for the whole window, and the null window in between is ignored.
    EXPECT_TRUE(window.painted.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(window.painted.size(), 1);
    EXPECT_EQ(window.painted.first(), QRect(0, 0, 120, 90));
}
