#pragma once
// Windows of the older window manager over Qt widgets: the front window, the
// application-modal loop, bounds in global coordinates (y down) and redraws.
//
// The modal loop ends by QuitAppModalLoopForWindow without hiding the window:
// a later command still reaches it, and the next wait can run on it again.

#include "platform/carbon/CarbonEvents.h"
#include "platform/core/MacTypes.h"

#include <QRect>
#include <QWidget>

#include <memory>

// The owner of a window; disposing of the window resets it.
using WindowPtr = std::unique_ptr<QWidget>;

using WindowRegionCode = UInt16;
// The whole window with its frame.
inline constexpr WindowRegionCode kWindowStructureRgn = 32;
// The drawing area (the port) in global coordinates.
inline constexpr WindowRegionCode kWindowGlobalPortRgn = 33;

inline constexpr OSStatus errInvalidWindowRef = -5600;
inline constexpr OSStatus errWindowNotInModalLoop = -5602;

// The application-modal window if one is shown, else the active window; tool
// windows float and do not count. Null when there is none.
WindowRef FrontNonFloatingWindow();

void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
// Brings the window to the front and makes it active.
void SelectWindow(WindowRef window);
void DisposeWindow(WindowPtr& window);

// Runs an event loop until QuitAppModalLoopForWindow; the window is shown first
// and blocks every other window while it is shown.
OSStatus RunAppModalLoopForWindow(WindowRef window);
OSStatus QuitAppModalLoopForWindow(WindowRef window);

// Between the older rectangles (edges) and Qt's (origin and size).
Rect RectFromQRect(const QRect& rect);
QRect QRectFromRect(const Rect& rect);

OSStatus GetWindowBounds(WindowRef window, WindowRegionCode region, Rect* bounds);
OSStatus SetWindowBounds(WindowRef window, WindowRegionCode region, const Rect& bounds);

// rect is in the window's own coordinates.
OSStatus InvalWindowRect(WindowRef window, const Rect& rect);
// Paints the area now instead of at the next pass of the event loop.
void QDFlushPortBuffer(WindowRef window, const Rect& area);
