#pragma once
// Glue for windows of interface files: event-handler installers, readers of
// event parameters, and a window's controls by signature and id.
//
// Every control operation looks the control up first; a control the window
// does not have makes a setter do nothing and a getter answer the empty text,
// a null string, 0 or -1. Texts as short strings are Mac OS Roman, at most 255
// bytes; characters without a Mac OS Roman byte read as "?".

#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/Fonts.h"
#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"

#include <QString>

#include <array>
#include <cstdint>

using EventTypeSpectList = std::array<EventTypeSpec, 20>;

// ---- Event handlers and event parameters -------------------------------------

OSStatus CARBONMACROS_INSTALLWINDOWEVENTHANDLER(WindowRef window, EventHandlerProcPtr handler, UInt32 numTypes,
                                                const EventTypeSpec* typeList, void* userData, EventHandlerRef* outRef);
OSStatus CARBONMACROS_INSTALLMENUEVENTHANDLER(MenuRef menu, EventHandlerProcPtr handler, UInt32 numTypes,
                                              const EventTypeSpec* typeList, void* userData, EventHandlerRef* outRef);
OSStatus CARBONMACROS_INSTALLCONTROLEVENTHANDLER(ControlRef control, EventHandlerProcPtr handler, UInt32 numTypes,
                                                 const EventTypeSpec* typeList, void* userData,
                                                 EventHandlerRef* outRef);
OSStatus CARBONMACROS_INSTALLAPPLICATIONEVENTHANDLER(EventHandlerProcPtr handler, UInt32 numTypes,
                                                     const EventTypeSpec* typeList, void* userData,
                                                     EventHandlerRef* outRef);

// Null, 0 or (0, 0) for a parameter the event does not hold.
WindowRef CARBONMACROS_GETWINDOWFROMEVENT(EventRef event);
void CARBONMACROS_GETWINDOWKEYBOARDDATAFROMEVENT(EventRef event, char& character, UInt32& keyCode, UInt32& modifiers);
Point CARBONMACROS_GETMOUSELOCFROMEVENT(EventRef event);

// ---- Controls by signature and id ---------------------------------------------

ControlRef CARBONMACROS_SIMPLEGETCONTROLBYID(WindowRef window, OSType signature, SInt32 id);
// Rectangles in the window's coordinates.
void CARBONMACROS_SIMPLESETCONTROLBOX(WindowRef window, OSType signature, SInt32 id, const Rect& box);
Rect CARBONMACROS_SIMPLEGETCONTROLBOX(WindowRef window, OSType signature, SInt32 id);
Rect CARBONMACROS_GETCONTROLBOX(ControlRef control);

void CARBONMACROS_SIMPLESETCONTROLTEXT(WindowRef window, OSType signature, SInt32 id, const Str255& text);
// Nothing for a null string; a text without a Mac OS Roman form leaves the control as it was.
void CARBONMACROS_SIMPLESETCONTROLTEXTASCFSTRING(WindowRef window, OSType signature, SInt32 id, const QString& text);
void CARBONMACROS_SIMPLESETCONTROLTITLE(WindowRef window, OSType signature, SInt32 id, const Str255& title);
void CARBONMACROS_SIMPLESETCONTROLTITLEASCFSTRING(WindowRef window, OSType signature, SInt32 id, const QString& title);
void CARBONMACROS_SIMPLESHOWCONTROL(WindowRef window, OSType signature, SInt32 id);
void CARBONMACROS_SIMPLEHIDECONTROL(WindowRef window, OSType signature, SInt32 id);
void CARBONMACROS_SIMPLEENABLECONTROLBYID(WindowRef window, OSType signature, SInt32 id);
void CARBONMACROS_SIMPLEDISABLECONTROLBYID(WindowRef window, OSType signature, SInt32 id);
SInt32 CARBONMACROS_SIMPLEGETCONTROLVALUEBYID(WindowRef window, OSType signature, SInt32 id);
void CARBONMACROS_SIMPLESETCONTROLVALUEBYID(WindowRef window, OSType signature, SInt32 id, SInt32 value);

// The slider's position in its range as "<n>%" (or "<n>" and a degree sign out
// of 360), truncated, written into the text control. Nothing for a null slider or window.
void CARBONMACROS_SIMPLESETCONTROLTEXTVALUETOPERCENTOFSLIDER(ControlRef slider, WindowRef window, OSType signature,
                                                             SInt32 id);
void CARBONMACROS_SIMPLESETCONTROLTEXTVALUETODEGREESOFSLIDER(ControlRef slider, WindowRef window, OSType signature,
                                                             SInt32 id);

// The first 255 bytes of the control's text.
Str255 CARBONMACROS_GETEDITTEXTFROMCONTROL(WindowRef window, OSType signature, SInt32 id);
QString CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(WindowRef window, OSType signature, SInt32 id);
SInt32 CARBONMACROS_GETNUMBERFROMEDITTEXTCONTROL(WindowRef window, OSType signature, SInt32 id);
double CARBONMACROS_GETFLOATFROMEDITTEXTCONTROL(WindowRef window, OSType signature, SInt32 id);
void CARBONMACROS_SETEDITTEXTFORCONTROL(const Str255& text, WindowRef window, OSType signature, SInt32 id);
// A null string sets the empty text.
void CARBONMACROS_SETEDITTEXTFORCONTROLASCFSTRING(const QString& text, WindowRef window, OSType signature, SInt32 id);
void CARBONMACROS_SETEDITTEXTTONUMBERFORCONTROL(SInt32 number, WindowRef window, OSType signature, SInt32 id);
// "5" for a whole number.
void CARBONMACROS_SETEDITTEXTTOFLOATFORCONTROL(double value, std::uint8_t digits, WindowRef window, OSType signature,
                                               SInt32 id);
// "5.0" for a whole number.
void CARBONMACROS_SETEDITTEXTTOFIXEDFLOATFORCONTROL(double value, std::uint8_t digits, WindowRef window,
                                                    OSType signature, SInt32 id);
void CARBONMACROS_SETKEYBOADFOCUSBYID(WindowRef window, OSType signature, SInt32 id);
void CARBONMACROS_SELECTTEXTBYIDFORCONTROL(WindowRef window, OSType signature, SInt32 id, SInt16 start, SInt16 end);

// ---- Popups (items count from 1) ------------------------------------------------

Str255 CARBONMACROS_GETPOPUPITEMTEXT(ControlRef popup, SInt16 index);
// Null when there is no such item.
QString CARBONMACROS_GETPOPUPITEMTEXTASCFSTRING(ControlRef popup, SInt16 index);
Str255 CARBONMACROS_GETSELECTEDPOPUPTEXTFROMID(WindowRef window, OSType signature, SInt32 id);
Str255 CARBONMACROS_GETINDEXEDPOPUPTEXTFROMID(WindowRef window, OSType signature, SInt32 id, SInt16 index);
QString CARBONMACROS_GETINDEXEDPOPUPTEXTFROMIDASCFSTRING(WindowRef window, OSType signature, SInt32 id, SInt16 index);
// The selected item's text as a font family; kInvalidFontFamily when there is none.
FMFontFamily CARBONMACROS_GETFONTIDFROMPOPUP(WindowRef window, OSType signature, SInt32 id);
// The first item whose text equals the name, case counting; -1 when none.
SInt16 CARBONMACROS_GETMENUITEMPOSITION(ControlRef popup, const Str255& name);
// The same with case not counting; -1 also for a null name.
SInt16 CARBONMACROS_GETMENUITEMPOSITIONWITHCFSTRING(ControlRef popup, const QString& name);
SInt16 CARBONMACROS_FINDNAMEINPOPUPBYID(WindowRef window, OSType signature, SInt32 id, const Str255& name);
SInt16 CARBONMACROS_FINDCFNAMEINPOPUPBYID(WindowRef window, OSType signature, SInt32 id, const QString& name);

// ---- Commands and processes -------------------------------------------------------

Str255 CARBONMACROS_COMMANDID2STR(UInt32 code);
// Another application cannot be brought to the front on this desktop: does nothing.
void CARBONMACROS_SWITCHTOPROCESS(const Str255& processName);
