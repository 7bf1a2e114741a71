#pragma once
// The system-version selectors of the platform's Gestalt, answered from the
// running kernel's release ("6.1.0-18-amd64" gives 6, 1 and 0).

#include "platform/core/MacTypes.h"

inline constexpr OSType gestaltSystemVersionMajor = FOUR_CHAR_CODE("sys1");
inline constexpr OSType gestaltSystemVersionMinor = FOUR_CHAR_CODE("sys2");
inline constexpr OSType gestaltSystemVersionBugFix = FOUR_CHAR_CODE("sys3");
inline constexpr OSErr gestaltUndefSelectorErr = -5551;

// noErr with the answer, or gestaltUndefSelectorErr for any other selector.
OSErr Gestalt(OSType selector, SInt32* response);
