/*
 * Opens, runs and answers the Flickr dialogs. A dialog's command handler translates each command
 * into an item number through a small table and may end the modal loop; the code that ran the loop
 * then reads that number. The handler and the runner share the item through a reference.
 */
#include "export/flickrDialog.h"

#include "toolkit/carbonmacros.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_windows.h"

OSStatus handleFlickrDialogCommand(EventRef event, WindowRef window, SInt16& itemHit,
                                   std::initializer_list<FlickrDialogCommand> commands)
{
    HICommand command;
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, &command);
    // Reset for every command, listed or not, so an earlier choice cannot outlast a later command.
    itemHit = -1;
    for (const FlickrDialogCommand& taken : commands) {
        if (taken.command != command.commandID)
            continue;
        itemHit = taken.itemHit;
        if (taken.quits)
            QuitAppModalLoopForWindow(window);
        return noErr;
    }
    return eventNotHandledErr;
}

WindowPtr openFlickrDialog(const QString& name, const Str255& failure, EventHandlerProcPtr handler)
{
    WindowPtr window = COMMONPROCS_OPENNIBWINDOW(name, name);
    COMMONPROCS_ASSERT(window.get(), failure);
    static constexpr EventTypeSpec kCommandEvents[] = {{kEventClassCommand, kEventCommandProcess}};
    CARBONMACROS_INSTALLWINDOWEVENTHANDLER(window.get(), std::move(handler), 1, kCommandEvents, window.get(), nullptr);
    return window;
}

void runFlickrDialog(WindowRef window)
{
    ShowWindow(window);
    SelectWindow(window);
    RunAppModalLoopForWindow(window);
}

OSStatus handleFlickrConfirmCommand(EventRef event, WindowRef window, SInt16& itemHit)
{
    return handleFlickrDialogCommand(
        event, window, itemHit,
        {{FOUR_CHAR_CODE("ok  "), 1, true}, {FOUR_CHAR_CODE("not!"), 2, true}, {FOUR_CHAR_CODE("xxxx"), -1, false}});
}

bool showFlickrConfirmDialog(WindowPtr& window, SInt16& itemHit, const QString& name, const Str255& failure,
                             EventHandlerProcPtr handler)
{
    // Reset before the window opens, so a loop that ends without a command reads as not confirmed.
    // The window is stored in the caller's variable before the loop starts, and is disposed of
    // only after the loop has returned.
    itemHit = -1;
    window = openFlickrDialog(name, failure, std::move(handler));
    runFlickrDialog(window.get());
    DisposeWindow(window);
    return itemHit == 1;
}
