/*
 * Attaches event handlers to windows, menus, controls and the application, and reads typed values
 * out of the events those handlers receive. The installers differ only in the event target they
 * look up, and they hand back the status of InstallEventHandler. The readers drop the status of
 * GetEventParameter, so a result set beforehand is what marks a missing parameter.
 */
#include "toolkit/carbonmacros.h"

#include "toolkit/commonprocs_windows.h"

OSStatus CARBONMACROS_INSTALLWINDOWEVENTHANDLER(WindowRef window, EventHandlerProcPtr handler, UInt32 numTypes,
                                                const EventTypeSpec* typeList, void* userData, EventHandlerRef* outRef)
{
    return InstallEventHandler(GetWindowEventTarget(window), std::move(handler), numTypes, typeList, userData, outRef);
}

OSStatus CARBONMACROS_INSTALLMENUEVENTHANDLER(MenuRef menu, EventHandlerProcPtr handler, UInt32 numTypes,
                                              const EventTypeSpec* typeList, void* userData, EventHandlerRef* outRef)
{
    return InstallEventHandler(GetMenuEventTarget(menu), std::move(handler), numTypes, typeList, userData, outRef);
}

OSStatus CARBONMACROS_INSTALLCONTROLEVENTHANDLER(ControlRef control, EventHandlerProcPtr handler, UInt32 numTypes,
                                                 const EventTypeSpec* typeList, void* userData, EventHandlerRef* outRef)
{
    return InstallEventHandler(GetControlEventTarget(control), std::move(handler), numTypes, typeList, userData,
                               outRef);
}

OSStatus CARBONMACROS_INSTALLAPPLICATIONEVENTHANDLER(EventHandlerProcPtr handler, UInt32 numTypes,
                                                     const EventTypeSpec* typeList, void* userData,
                                                     EventHandlerRef* outRef)
{
    return InstallEventHandler(GetApplicationEventTarget(), std::move(handler), numTypes, typeList, userData, outRef);
}

WindowRef CARBONMACROS_GETWINDOWFROMEVENT(EventRef event)
{
    // Stays null when the event holds no window as its direct object, since the status of the read
    // is not checked.
    WindowRef window = nullptr;
    GetEventParameter(event, kEventParamDirectObject, typeWindowRef, &window);
    return window;
}

void CARBONMACROS_GETWINDOWKEYBOARDDATAFROMEVENT(EventRef event, char& character, UInt32& keyCode, UInt32& modifiers)
{
    // Cleared first, because a failed read would otherwise leave the caller's old values standing.
    // The three reads are independent: an event with modifiers but no character still delivers the
    // modifiers.
    character = 0;
    keyCode = 0;
    modifiers = 0;
    GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, &character);
    GetEventParameter(event, kEventParamKeyCode, typeUInt32, &keyCode);
    GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, &modifiers);
}

Point CARBONMACROS_GETMOUSELOCFROMEVENT(EventRef event)
{
    Point where;
    // This parameter is relative to the window, not to the screen.
    GetEventParameter(event, kEventParamWindowMouseLocation, typeQDPoint, &where);
    return where;
}

Str255 CARBONMACROS_COMMANDID2STR(UInt32 code) { return COMMONPROCS_COMMANDID2STRING(code); }

void CARBONMACROS_SWITCHTOPROCESS(const Str255&) {}
