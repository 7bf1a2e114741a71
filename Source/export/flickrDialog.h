#pragma once
// What the three Flickr dialogs share: opening their window with its command
// handler, running it modally, and turning a command into the item hit.

#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/MacWindows.h"
#include "platform/carbon/Str255.h"

#include <QString>

#include <initializer_list>

// A command a dialog takes: the item hit it records and whether it ends the
// modal loop.
struct FlickrDialogCommand {
    UInt32 command;
    SInt16 itemHit;
    bool quits;
};

// Every command first sets the item hit to -1; a listed command then records
// its item (ending the modal loop of the window if it quits) and counts as
// handled; others are left to the platform.
OSStatus handleFlickrDialogCommand(EventRef event, WindowRef window, SInt16& itemHit,
                                   std::initializer_list<FlickrDialogCommand> commands);

// The window of the interface file of that name (window of the same name), the
// handler installed for command events; a window that cannot be opened ends the
// process through the assertion with the failure text.
WindowPtr openFlickrDialog(const QString& name, const Str255& failure, EventHandlerProcPtr handler);

// Shows the window, brings it to the front and runs its modal loop.
void runFlickrDialog(WindowRef window);

// The setup and waiting dialogs: "ok  " records 1 and "not!" 2, each ending the
// modal loop; "xxxx" is taken and changes nothing else.
OSStatus handleFlickrConfirmCommand(EventRef event, WindowRef window, SInt16& itemHit);
// Opens the window into the unit's global, runs it, disposes of it; true when
// the item hit (the unit's global, which the handler sets) is 1.
bool showFlickrConfirmDialog(WindowPtr& window, SInt16& itemHit, const QString& name, const Str255& failure,
                             EventHandlerProcPtr handler);
