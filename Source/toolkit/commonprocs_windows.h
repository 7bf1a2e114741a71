#pragma once
// The commonprocs procedures for windows of interface files: opening them,
// four-character commands and their posting, the keyboard, and moving,
// invalidating and flushing windows. Apart from commonprocs.h so that the rest
// of the unit needs no widgets.
//
// A dialog is used in this order: open it with COMMONPROCS_OPENNIBWINDOW; install
// a command handler on it (CARBONMACROS_INSTALLWINDOWEVENTHANDLER); fill its
// controls (carbonmacros.h); ShowWindow, SelectWindow and RunAppModalLoopForWindow;
// the handler receives "ok  " or "not!" (from a button, or posted by
// COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW), records the item hit and calls
// QuitAppModalLoopForWindow; read the controls and DisposeWindow.

#include "platform/carbon/Events.h"
#include "platform/carbon/MacWindows.h"
#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>

// A four-character code as one 32-bit value (first character in the most
// significant byte) or as its four characters.
struct commandMunger {
    UInt32 theCommand = 0;

    // A text shorter than four characters is padded with blanks; characters
    // after the fourth are ignored.
    static commandMunger fromChars(std::string_view text) { return {FOUR_CHAR_CODE(text)}; }
    std::array<char, 4> chars() const
    {
        return {static_cast<char>(theCommand >> 24), static_cast<char>(theCommand >> 16),
                static_cast<char>(theCommand >> 8), static_cast<char>(theCommand)};
    }
};

// The window of that name, hidden; an empty file name means "main". A file or
// window that cannot be opened ends the process with the status as exit code,
// after writing file, window and status to standard error, without an alert.
WindowPtr COMMONPROCS_OPENNIBWINDOW(const QString& nibName, const QString& windowName);

// To the front window, or the application when there is none.
void COMMONPROCS_POSTCOMMAND(const Str255& command);
// Synchronous: the handlers have run when these return. Nothing happens
// without a window.
void COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW(const Str255& command);
void COMMONPROCS_POSTCOMMANDTOWINDOW(const Str255& command, WindowRef window);

UInt32 COMMONPROCS_STRING2COMMANDID(const Str255& text);
UInt32 COMMONPROCS_STRING2COMMAND(const Str255& text);
Str255 COMMONPROCS_COMMANDID2STRING(UInt32 code);
std::string COMMONPROCS_COMMAND2STRING(UInt32 code);

bool COMMONPROCS_ISSHIFTDOWN();
bool COMMONPROCS_ISCTRLDOWN();
bool COMMONPROCS_ISOPTIONDOWN();
bool COMMONPROCS_ISCOMMANDDOWN();
// Codes from 128 on are never down.
bool COMMONPROCS_ISKEYDOWN(UInt16 keyCode, const KeyMap& keys);
bool COMMONPROCS_ISSPACEDOWN();

// Moves the window with its frame sideways until its right (left) edge is the frame's.
void COMMONPROCS_MOVEWINDOWTORIGHTEDGE(WindowRef window, const Rect& frame);
void COMMONPROCS_MOVEWINDOWTOLEFTEDGE(WindowRef window, const Rect& frame);
// Redraws the whole window at the next pass of the event loop; nothing for null.
void COMMONPROCS_INVALIDATEWINDOW(WindowRef window);
// Redraws the whole window now.
void COMMONPROCS_FLUSHWINDOWBUFFER(WindowRef window);
