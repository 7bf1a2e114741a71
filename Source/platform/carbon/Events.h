#pragma once
// The keyboard as the older toolkit sees it: the current modifier keys and a
// map of the keys held down, indexed by the keyboard's virtual key codes.
//
// Command is the Ctrl key (as in Qt's shortcuts), control the Meta key and
// option the Alt key. The map is kept by an application event filter from the
// key presses and releases the application receives; it starts when the
// application does and empties when the application loses the focus.

#include "platform/core/MacTypes.h"

#include <array>
#include <cstdint>

inline constexpr UInt32 cmdKey = 0x0100;
inline constexpr UInt32 shiftKey = 0x0200;
inline constexpr UInt32 optionKey = 0x0800;
inline constexpr UInt32 controlKey = 0x1000;

// 128 keys: bit (code mod 8) of byte (code div 8).
using KeyMap = std::array<std::uint8_t, 16>;

inline constexpr UInt16 kVK_Space = 0x31;
// Qt does not tell the right-hand key from the left: never down in the map.
inline constexpr UInt16 kVK_RightCommand = 0x36;

UInt32 GetCurrentKeyModifiers();
void GetKeys(KeyMap& keys);
