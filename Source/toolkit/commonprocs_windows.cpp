/*
 * Opens windows from interface files, sends them four-character commands, reads the keyboard, and
 * moves or redraws windows. Command text is turned into an HICommand by commandFrom and goes
 * either through ProcessHICommand or to the event target of one window. Opening ends the process
 * on an error status, so callers have no failure to handle; the other window functions do nothing
 * for a null window.
 */
#include "toolkit/commonprocs_windows.h"

#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/IBCarbonRuntime.h"
#include "platform/services/Terminator.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Being noreturn, it lets the caller continue after a failed status without a further branch. The
// abort at the end keeps that promise to the compiler, since returning from such a function is
// undefined.
[[noreturn]] void haltOpening(const QString& nibName, const QString& windowName, OSStatus status)
{
    std::fprintf(stderr, "Cannot open window \"%s\" of interface file \"%s\": status %d\n", qUtf8Printable(windowName),
                 qUtf8Printable(nibName), static_cast<int>(status));
    Terminator::current().terminate(status);
    std::abort(); // not reached: a terminator never returns
}

HICommand commandFrom(const Str255& text)
{
    HICommand command;
    command.commandID = COMMONPROCS_STRING2COMMANDID(text);
    return command;
}

// The window's port in its own coordinates.
Rect portRect(WindowRef window)
{
    Rect r;
    GetWindowBounds(window, kWindowGlobalPortRgn, &r);
    // Invalidating and flushing take coordinates local to the port: a port 400 by 300 at (200,
    // 100) on the screen becomes 0, 0, 400, 300.
    OffsetRect(r, -r.left, -r.top);
    return r;
}

// Moves the window with its frame sideways until the edge matches the frame's.
void alignEdge(WindowRef window, SInt16 Rect::*edge, const Rect& frame)
{
    Rect r;
    if (!window || GetWindowBounds(window, kWindowStructureRgn, &r) != noErr)
        return;
    // Both edges move by the same amount, which keeps the width: a right edge at 940 and a frame
    // edge at 1000 shift the window by 60. Reading and setting must use the same region, or the
    // window would change size.
    OffsetRect(r, frame.*edge - r.*edge, 0);
    SetWindowBounds(window, kWindowStructureRgn, r);
}

} // namespace

WindowPtr COMMONPROCS_OPENNIBWINDOW(const QString& nibName, const QString& windowName)
{
    const QString file = nibName.isEmpty() ? QStringLiteral("main") : nibName;
    IBNibRef nib;
    OSStatus status = CreateNibReference(file, &nib);
    if (status != noErr)
        haltOpening(file, windowName, status);
    WindowPtr window;
    status = CreateWindowFromNib(nib, windowName, &window);
    if (status != noErr)
        haltOpening(file, windowName, status);
    return window;
}

void COMMONPROCS_POSTCOMMAND(const Str255& command) { ProcessHICommand(commandFrom(command)); }

void COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW(const Str255& command)
{
    // Floating windows are passed over, so a command given while a palette is in front reaches the
    // window behind it.
    COMMONPROCS_POSTCOMMANDTOWINDOW(command, FrontNonFloatingWindow());
}

void COMMONPROCS_POSTCOMMANDTOWINDOW(const Str255& command, WindowRef window)
{
    if (window)
        SendCommandToEventTarget(commandFrom(command), GetWindowEventTarget(window));
}

UInt32 COMMONPROCS_STRING2COMMANDID(const Str255& text) { return commandMunger::fromChars(text.view()).theCommand; }

UInt32 COMMONPROCS_STRING2COMMAND(const Str255& text) { return COMMONPROCS_STRING2COMMANDID(text); }

Str255 COMMONPROCS_COMMANDID2STRING(UInt32 code)
{
    // All four characters come back, padding included, so "ok" turned into a code and back reads
    // "ok  ".
    const auto chars = commandMunger{code}.chars();
    return Str255(std::string_view(chars.data(), chars.size()));
}

std::string COMMONPROCS_COMMAND2STRING(UInt32 code)
{
    const auto chars = commandMunger{code}.chars();
    return std::string(chars.data(), chars.size());
}

// The modifiers are a bit mask, so other keys held at the same time do not affect the answer.
bool COMMONPROCS_ISSHIFTDOWN() { return GetCurrentKeyModifiers() & shiftKey; }

bool COMMONPROCS_ISCTRLDOWN() { return GetCurrentKeyModifiers() & controlKey; }

bool COMMONPROCS_ISOPTIONDOWN() { return GetCurrentKeyModifiers() & optionKey; }

bool COMMONPROCS_ISCOMMANDDOWN() { return GetCurrentKeyModifiers() & cmdKey; }

bool COMMONPROCS_ISKEYDOWN(UInt16 keyCode, const KeyMap& keys)
{
    // The map has one bit for each key, eight to a byte, lowest bit first: code 49 is bit 1 of
    // byte 6. The check must precede the indexing below.
    if (keyCode / 8 >= keys.size())
        return false;
    return (keys[keyCode / 8] >> (keyCode % 8)) & 1;
}

bool COMMONPROCS_ISSPACEDOWN()
{
    KeyMap keys;
    GetKeys(keys);
    // The right Command key counts as the space bar here. Both tests read the same snapshot of the
    // keyboard.
    return COMMONPROCS_ISKEYDOWN(kVK_Space, keys) || COMMONPROCS_ISKEYDOWN(kVK_RightCommand, keys);
}

void COMMONPROCS_MOVEWINDOWTORIGHTEDGE(WindowRef window, const Rect& frame) { alignEdge(window, &Rect::right, frame); }

void COMMONPROCS_MOVEWINDOWTOLEFTEDGE(WindowRef window, const Rect& frame) { alignEdge(window, &Rect::left, frame); }

void COMMONPROCS_INVALIDATEWINDOW(WindowRef window)
{
    // The null test comes first because portRect asks the window for its bounds.
    if (window)
        InvalWindowRect(window, portRect(window));
}

void COMMONPROCS_FLUSHWINDOWBUFFER(WindowRef window)
{
    if (window)
        QDFlushPortBuffer(window, portRect(window));
}
