/*
 * Checks how Carbon events travel through handlers. logOn installs a handler that writes its name
 * and the command to a shared log and answers a chosen status, so the log shows who was asked and
 * in what order. A handler that answers eventNotHandledErr passes the event on, and noErr ends the
 * trip. Further tests cover handler lifetime and typed event parameters.
 */
#include "platform/carbon/CarbonEvents.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr EventTypeSpec kCommandEvents[] = {{kEventClassCommand, kEventCommandProcess}};

HICommand command(const char* text)
{
    HICommand c;
    c.commandID = FOUR_CHAR_CODE(text);
    return c;
}

// Installs a handler that logs "<name>:<command>" and answers the status.
EventHandlerRef logOn(EventTargetRef target, std::vector<std::string>& log, std::string name, OSStatus answer)
{
    // The log is captured by reference, so it must be alive whenever an event reaches this
    // handler.
    EventHandlerRef ref;
    InstallEventHandler(
        target,
        [&log, name, answer](EventRef event, void*) {
            HICommand received;
            GetEventParameter(event, kEventParamDirectObject, typeHICommand, &received);
            // Unpacks the four characters from the high byte down and ends them with a zero, so
            // the code can be logged as text.
            const char chars[] = {char(received.commandID >> 24), char(received.commandID >> 16),
                                  char(received.commandID >> 8), char(received.commandID), 0};
            log.push_back(name + ":" + chars);
            return answer;
        },
        1, kCommandEvents, nullptr, &ref);
    return ref;
}

} // namespace

TEST(CarbonEvents, LatestHandlerFirstAndUnhandledGoesToWindowThenApplication)
{
    QWidget window;
    auto* button = new QPushButton(&window);
    std::vector<std::string> log;
    EventHandlerRef app = logOn(GetApplicationEventTarget(), log, "app", eventNotHandledErr);
    logOn(&window, log, "window-old", noErr);
    logOn(&window, log, "window-new", eventNotHandledErr);
    logOn(button, log, "button", eventNotHandledErr);

    // The button declines, then the window's newer handler declines, then its older one answers
    // noErr. The application handler is not reached.
    EXPECT_EQ(SendCommandToEventTarget(command("ok  "), button), noErr);
    EXPECT_EQ(log, (std::vector<std::string>{"button:ok  ", "window-new:ok  ", "window-old:ok  "}));

    log.clear();
    QWidget other;
    // This window has no handlers, so the event goes straight to the application, whose refusal
    // becomes the result.
    EXPECT_EQ(SendCommandToEventTarget(command("not!"), &other), eventNotHandledErr);
    EXPECT_EQ(log, (std::vector<std::string>{"app:not!"}));
    // The application target outlasts the test; left installed, the handler would write to a log
    // that is gone.
    RemoveEventHandler(app);
}

TEST(CarbonEvents, HandlersSeeOnlyTheirTypesAndGoWithTheirTarget)
{
    std::vector<std::string> log;
    EventHandlerRef ref;
    {
        QWidget window;
        ref = logOn(&window, log, "window", noErr);
        // An event of another class than the handler was installed for, so the handler is not
        // called.
        CarbonEvent other(FOUR_CHAR_CODE("keyb"), 1);
        EXPECT_EQ(SendEventToEventTarget(&other, &window), eventNotHandledErr);
        EXPECT_TRUE(log.empty());

        EXPECT_EQ(RemoveEventHandler(ref), noErr);
        EXPECT_EQ(SendCommandToEventTarget(command("ok  "), &window), eventNotHandledErr);
        EXPECT_TRUE(log.empty());

        // Installed again so that the window's end, not a call to remove it, is what clears the
        // reference.
        ref = logOn(&window, log, "window", noErr);
    }
    EXPECT_TRUE(ref.isNull());
    EXPECT_EQ(RemoveEventHandler(ref), paramErr);
}

TEST(CarbonEvents, ParametersAnswerOnlyUnderTheirType)
{
    CarbonEvent event(kEventClassCommand, kEventCommandProcess);
    SetEventParameter(&event, kEventParamKeyCode, typeUInt32, UInt32{0x31});
    UInt32 code = 0;
    EXPECT_EQ(GetEventParameter(&event, kEventParamKeyCode, typeUInt32, &code), noErr);
    EXPECT_EQ(code, 0x31u);
    Point where;
    // The name is right but the type is not, which gives the same error as the next call, for a
    // name that was never set.
    EXPECT_EQ(GetEventParameter(&event, kEventParamKeyCode, typeQDPoint, &where), eventParameterNotFoundErr);
    EXPECT_EQ(GetEventParameter(&event, kEventParamWindowMouseLocation, typeQDPoint, &where),
              eventParameterNotFoundErr);
}
