#pragma once
// Controls of a window, found by signature and id. A form gives a widget the
// dynamic properties "signature" (four characters) and "controlId" (a number);
// a button's "command" (four characters) is the command it sends when clicked.
//
// Setters on a widget of a kind that has no such data do nothing and answer
// errDataNotSupported; getters answer 0 or an empty text.

#include "platform/carbon/CarbonEvents.h"
#include "platform/core/MacTypes.h"

#include <QString>

struct ControlID {
    OSType signature = 0;
    SInt32 id = 0;
};

using ControlPartCode = SInt16;
using ControlFocusPart = SInt16;
inline constexpr ControlFocusPart kControlFocusNextPart = -1;

inline constexpr const char* kControlSignatureProperty = "signature";
inline constexpr const char* kControlIdProperty = "controlId";
inline constexpr const char* kControlCommandProperty = "command";

inline constexpr OSStatus errDataNotSupported = -30583;
inline constexpr OSStatus errUnknownControl = -30584;

// The first control of the window (the window included) with the signature and id.
OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* outControl);
// A button's command; 0 when it has none.
UInt32 GetControlCommandID(ControlRef control);

void ShowControl(ControlRef control);
void HideControl(ControlRef control);
void EnableControl(ControlRef control);
void DisableControl(ControlRef control);
// Redraws the control at the next pass of the event loop.
void Draw1Control(ControlRef control);

// A slider's, progress bar's or spin box's value and range; a popup's item
// (1 to its number of items, 0 with none selected); a button's check state (0 or 1).
SInt32 GetControl32BitValue(ControlRef control);
void SetControl32BitValue(ControlRef control, SInt32 value);
SInt32 GetControl32BitMinimum(ControlRef control);
SInt32 GetControl32BitMaximum(ControlRef control);
// Sliders, progress bars and number fields only.
void SetControl32BitMaximum(ControlRef control, SInt32 maximum);

// In the window's coordinates (y down).
Rect GetControlBounds(ControlRef control);
void SetControlBounds(ControlRef control, const Rect& bounds);

// A button's or group's title, a label's text, a window's title.
OSStatus SetControlTitleWithCFString(ControlRef control, const QString& title);

// The text of an edit or static-text control, always plain text.
OSStatus SetControlText(ControlRef control, const QString& text);
OSStatus CopyControlText(ControlRef control, QString* outText);
// Selects from start to end in an edit control (clamped to its text).
OSStatus SetControlSelection(ControlRef control, SInt16 start, SInt16 end);

OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, ControlFocusPart part);

// The text of a popup's item, counted from 1; null when there is no such item.
QString CopyPopupItemText(ControlRef popup, SInt32 index);
