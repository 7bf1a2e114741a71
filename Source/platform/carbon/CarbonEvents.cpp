/*
 * Sends events through Qt's event filters and lets the status kept in the event decide how far
 * they travel. Each installed handler is a filter on its target: sending an event makes Qt ask the
 * filters, a matching one runs its handler and stores the answer in the event, and the sender
 * reads that answer to stop or to go on to the container. Class and kind are matched here, since
 * to Qt all these events have one type.
 */
#include "platform/carbon/CarbonEvents.h"

#include "platform/carbon/MacWindows.h"

#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

#include <vector>

// One installed handler: an event filter owned by its target, so that it goes
// with the target. Qt asks the filters installed last first, as the platform does.
class EventHandler : public QObject {
public:
    EventHandler(QObject* target, EventHandlerProcPtr proc, std::vector<EventTypeSpec> types, void* userData)
        : QObject(target), proc_(std::move(proc)), types_(std::move(types)), userData_(userData)
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Filters on the application see every object's events; take only its own.
        if (watched != parent() || event->type() != CarbonEvent::qtType())
            return false;
        auto* carbonEvent = static_cast<CarbonEvent*>(event);
        if (!wants(*carbonEvent))
            return false;
        const OSStatus status = proc_(carbonEvent, userData_);
        if (status == eventNotHandledErr)
            return false;
        // Any answer but eventNotHandledErr, an error included, counts as handled: returning true
        // keeps handlers installed earlier from seeing the event, and the status ends the walk in
        // SendEventToEventTarget.
        carbonEvent->setStatus(status);
        return true;
    }

private:
    bool wants(const CarbonEvent& event) const
    {
        for (const EventTypeSpec& spec : types_) {
            if (spec.eventClass == event.eventClass() && spec.eventKind == event.eventKind())
                return true;
        }
        return false;
    }

    EventHandlerProcPtr proc_;
    std::vector<EventTypeSpec> types_;
    void* userData_;
};

namespace {

// A control's events go on to its window, a window's to the application.
EventTargetRef containerOf(EventTargetRef target)
{
    auto* widget = qobject_cast<QWidget*>(target);
    // The application object is no widget, so the walk ends after it.
    if (!widget)
        return nullptr;
    if (!widget->isWindow())
        return widget->window();
    return GetApplicationEventTarget();
}

} // namespace

CarbonEvent::CarbonEvent(OSType eventClass, UInt32 eventKind) : QEvent(qtType()), class_(eventClass), kind_(eventKind)
{}

QEvent::Type CarbonEvent::qtType()
{
    // Registered once, on first use: eventFilter compares with this number, so it has to stay the
    // same for the whole run.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

EventTargetRef GetApplicationEventTarget() { return QCoreApplication::instance(); }

EventTargetRef GetWindowEventTarget(WindowRef window) { return window; }

EventTargetRef GetControlEventTarget(ControlRef control) { return control; }

EventTargetRef GetMenuEventTarget(MenuRef menu) { return menu; }

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerProcPtr handler, UInt32 numTypes,
                             const EventTypeSpec* typeList, void* userData, EventHandlerRef* outRef)
{
    // A null list is accepted with a count of 0; such a handler matches no event.
    if (!target || !handler || (numTypes > 0 && !typeList))
        return paramErr;
    // Copied, so the caller's array need not outlive the call.
    std::vector<EventTypeSpec> types(typeList, typeList + numTypes);
    // Owned by the target through Qt's parent.
    auto* installed = new EventHandler(target, std::move(handler), std::move(types), userData);
    if (outRef)
        *outRef = installed;
    return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef handler)
{
    if (handler.isNull())
        return paramErr;
    // Deleting the QObject also takes it off the target's filters. A second call with the same
    // reference finds it null and answers paramErr.
    delete handler.data();
    return noErr;
}

OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target)
{
    if (!event || !target)
        return paramErr;
    // For a button: the button, its window, the application. The loop relies on the event arriving
    // with eventNotHandledErr, as a new one does.
    for (EventTargetRef next = target; next; next = containerOf(next)) {
        QCoreApplication::sendEvent(next, event);
        if (event->status() != eventNotHandledErr)
            break;
    }
    return event->status();
}

OSStatus SendCommandToEventTarget(const HICommand& command, EventTargetRef target)
{
    // It can live on the stack because delivery is over when the call returns; a handler must not
    // keep the pointer.
    CarbonEvent event(kEventClassCommand, kEventCommandProcess);
    event.setParameter(kEventParamDirectObject, typeHICommand, command);
    return SendEventToEventTarget(&event, target);
}

OSStatus ProcessHICommand(const HICommand& command)
{
    WindowRef front = FrontNonFloatingWindow();
    return SendCommandToEventTarget(command, front ? GetWindowEventTarget(front) : GetApplicationEventTarget());
}
