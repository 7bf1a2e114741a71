#pragma once
// Events of the older toolkit over Qt: an event record with a class, a kind and
// typed parameters, sent synchronously as a QEvent to the handlers installed on
// a target (a control, a window, a menu or the application).
//
// Delivery: the most recently installed handler whose type list holds the
// event's class and kind runs first; a handler answering eventNotHandledErr
// passes the event on. What a target leaves unhandled goes on to its container:
// a control's window, then the application.

#include "platform/core/MacTypes.h"

#include <QEvent>
#include <QPointer>

#include <any>
#include <functional>
#include <map>
#include <utility>

class QMenu;
class QObject;
class QWidget;

using EventTargetRef = QObject*;
using WindowRef = QWidget*;
using ControlRef = QWidget*;
using MenuRef = QMenu*;

using EventParamName = OSType;
using EventParamType = OSType;

inline constexpr OSStatus eventParameterNotFoundErr = -9870;
inline constexpr OSStatus eventNotHandledErr = -9874;

inline constexpr OSType kEventClassCommand = FOUR_CHAR_CODE("cmds");
inline constexpr UInt32 kEventCommandProcess = 1;

inline constexpr EventParamName kEventParamDirectObject = FOUR_CHAR_CODE("----");
inline constexpr EventParamName kEventParamKeyMacCharCodes = FOUR_CHAR_CODE("kchr");
inline constexpr EventParamName kEventParamKeyCode = FOUR_CHAR_CODE("kcod");
inline constexpr EventParamName kEventParamKeyModifiers = FOUR_CHAR_CODE("kmod");
inline constexpr EventParamName kEventParamWindowMouseLocation = FOUR_CHAR_CODE("wmou");

inline constexpr EventParamType typeHICommand = FOUR_CHAR_CODE("hcmd");
inline constexpr EventParamType typeWindowRef = FOUR_CHAR_CODE("wind");
inline constexpr EventParamType typeChar = FOUR_CHAR_CODE("TEXT");
inline constexpr EventParamType typeUInt32 = FOUR_CHAR_CODE("magn");
inline constexpr EventParamType typeQDPoint = FOUR_CHAR_CODE("QDpt");

struct EventTypeSpec {
    OSType eventClass = 0;
    UInt32 eventKind = 0;
};

// The command record of a command event ("ok  ", "not!", ...).
struct HICommand {
    UInt32 attributes = 0;
    UInt32 commandID = 0;
    struct {
        MenuRef menuRef = nullptr;
        UInt16 menuItemIndex = 0;
    } menu;
};

class CarbonEvent : public QEvent {
public:
    CarbonEvent(OSType eventClass, UInt32 eventKind);
    static QEvent::Type qtType();

    OSType eventClass() const { return class_; }
    UInt32 eventKind() const { return kind_; }

    // The answer of the handler that took the event; eventNotHandledErr until one does.
    OSStatus status() const { return status_; }
    void setStatus(OSStatus status) { status_ = status; }

    template <typename T>
    void setParameter(EventParamName name, EventParamType type, const T& value)
    {
        parameters_[name] = {type, std::any(value)};
    }

    // Null when the event has no such parameter or holds it under another type.
    template <typename T>
    const T* parameter(EventParamName name, EventParamType type) const
    {
        const auto found = parameters_.find(name);
        if (found == parameters_.end() || found->second.first != type)
            return nullptr;
        return std::any_cast<T>(&found->second.second);
    }

private:
    OSType class_;
    UInt32 kind_;
    OSStatus status_ = eventNotHandledErr;
    std::map<EventParamName, std::pair<EventParamType, std::any>> parameters_;
};

using EventRef = CarbonEvent*;

inline OSType GetEventClass(EventRef event) { return event->eventClass(); }
inline UInt32 GetEventKind(EventRef event) { return event->eventKind(); }

template <typename T>
OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, const T& value)
{
    if (!event)
        return paramErr;
    event->setParameter(name, type, value);
    return noErr;
}

template <typename T>
OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType type, T* out)
{
    const T* value = event ? event->parameter<T>(name, type) : nullptr;
    if (!value || !out)
        return eventParameterNotFoundErr;
    *out = *value;
    return noErr;
}

using EventHandlerProcPtr = std::function<OSStatus(EventRef event, void* userData)>;

class EventHandler;
// Goes null when the handler is removed or its target is destroyed.
using EventHandlerRef = QPointer<EventHandler>;

EventTargetRef GetApplicationEventTarget();
EventTargetRef GetWindowEventTarget(WindowRef window);
EventTargetRef GetControlEventTarget(ControlRef control);
EventTargetRef GetMenuEventTarget(MenuRef menu);

// The handler lives as long as its target unless removed first. outRef may be null.
OSStatus InstallEventHandler(EventTargetRef target, EventHandlerProcPtr handler, UInt32 numTypes,
                             const EventTypeSpec* typeList, void* userData, EventHandlerRef* outRef);
OSStatus RemoveEventHandler(EventHandlerRef handler);

// Delivers the event before returning; answers the status of the handler that
// took it, or eventNotHandledErr.
OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target);

// A command event ("cmds", kind 1) holding the command as its direct object.
OSStatus SendCommandToEventTarget(const HICommand& command, EventTargetRef target);

// Sends the command to the front window, or to the application when there is none.
OSStatus ProcessHICommand(const HICommand& command);
