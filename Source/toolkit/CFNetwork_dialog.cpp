/*
 * Shows the progress window and runs the modal waits that network operations sit in. A wait ends
 * when the window receives the command "ok  " or "not!", whether from a control or posted by other
 * code; the handler records which in gItemHit and quits the loop. The caller then reads it through
 * CFNETWORK_ITEMHIT. One progress window exists at a time, and the text and meter calls act on it.
 */
#include "platform/carbon/Controls.h"
#include "toolkit/CFNetwork.h"
#include "toolkit/carbonmacros.h"
#include "toolkit/commonprocs_windows.h"

namespace {

WindowPtr gNetworkWindow;
// Shared by the progress window and "contacting", so a wait on either replaces the other's result.
SInt16 gItemHit = 0;

constexpr OSType kStatusSignature = FOUR_CHAR_CODE("mesg");
constexpr OSType kMeterSignature = FOUR_CHAR_CODE("Trck");
constexpr EventTypeSpec kCommandEvents[] = {{kEventClassCommand, kEventCommandProcess}};

OSStatus handleCommand(EventRef event, void* userData)
{
    HICommand command;
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, &command);
    // Stands for each command but the two below. Those leave the loop running: "xxxx" is
    // swallowed, others are passed on as not handled.
    gItemHit = -1;
    if (command.commandID == FOUR_CHAR_CODE("xxxx"))
        return noErr;
    if (command.commandID == FOUR_CHAR_CODE("ok  "))
        gItemHit = 1;
    else if (command.commandID == FOUR_CHAR_CODE("not!"))
        gItemHit = 2;
    else
        return eventNotHandledErr;
    QuitAppModalLoopForWindow(static_cast<WindowRef>(userData));
    return noErr;
}

WindowPtr openWindow(const QString& name)
{
    WindowPtr window = COMMONPROCS_OPENNIBWINDOW(name, name);
    CARBONMACROS_INSTALLWINDOWEVENTHANDLER(window.get(), handleCommand, 1, kCommandEvents, window.get(), nullptr);
    return window;
}

void runWait(WindowRef window)
{
    // Cleared before the loop starts, so an earlier wait's answer is not read as this one's.
    gItemHit = 0;
    ShowWindow(window);
    SelectWindow(window);
    RunAppModalLoopForWindow(window);
}

} // namespace

SInt16 CFNETWORK_ITEMHIT() { return gItemHit; }

void CFNETWORK_INITNETWORKDIALOG(const Str255& status)
{
    CFNETWORK_CLOSENETWORKDIALOG();
    gNetworkWindow = openWindow("networkdialog");
    CFNETWORK_SETNETWORKSTATUS(status, false);
}

void CFNETWORK_INITNETWORKDIALOGWITHMETER(const Str255& status, SInt32 maximum)
{
    // Opening hides the meter, so its range and zero value are set before the last call shows it;
    // the empty text there keeps the status just set.
    CFNETWORK_INITNETWORKDIALOG(status);
    SetControl32BitMaximum(CARBONMACROS_SIMPLEGETCONTROLBYID(gNetworkWindow.get(), kMeterSignature, 1), maximum);
    CFNETWORK_UPDATENETWORKDIALOG(0);
    CFNETWORK_SETNETWORKSTATUS("", true);
}

void CFNETWORK_WAITFORNETWORK(const Str255& status)
{
    if (!gNetworkWindow)
        return;
    if (!status.empty())
        CARBONMACROS_SIMPLESETCONTROLTEXT(gNetworkWindow.get(), kStatusSignature, 1, status);
    runWait(gNetworkWindow.get());
}

void CFNETWORK_UPDATENETWORKDIALOG(SInt32 value)
{
    CARBONMACROS_SIMPLESETCONTROLVALUEBYID(gNetworkWindow.get(), kMeterSignature, 1, value);
}

void CFNETWORK_SETNETWORKSTATUS(const Str255& status, bool showBar)
{
    if (!gNetworkWindow)
        return;
    if (!status.empty())
        CARBONMACROS_SIMPLESETCONTROLTEXT(gNetworkWindow.get(), kStatusSignature, 1, status);
    if (showBar)
        CARBONMACROS_SIMPLESHOWCONTROL(gNetworkWindow.get(), kMeterSignature, 1);
    else
        CARBONMACROS_SIMPLEHIDECONTROL(gNetworkWindow.get(), kMeterSignature, 1);
}

// Leaves gItemHit alone, so the outcome of a wait can still be read once the window is closed.
void CFNETWORK_CLOSENETWORKDIALOG()
{
    if (gNetworkWindow)
        DisposeWindow(gNetworkWindow);
}

void CFNETWORK_SHOWNETWORKDIALOG(const Str255&)
{
    WindowPtr window = openWindow("contacting");
    runWait(window.get());
    DisposeWindow(window);
}
