#pragma once
// The running process and the system's user and computer names.

#include "platform/carbon/Files.h"

#include <QString>

struct ProcessSerialNumber {
    UInt32 highLongOfPSN = 0;
    UInt32 lowLongOfPSN = 0;
    friend bool operator==(const ProcessSerialNumber&, const ProcessSerialNumber&) = default;
};

inline constexpr UInt32 kCurrentProcess = 2;
inline constexpr OSErr procNotFound = -600;

// Only the current process ({0, kCurrentProcess}) is known. Its location is its
// installed resource folder ("<prefix>/share/lumavista" beside "<prefix>/bin")
// when it runs installed, otherwise the program file itself.
OSStatus GetProcessBundleLocation(const ProcessSerialNumber& process, FSRef* location);

// The user's full name (the first field of the account's comment), the login
// name when that is empty or when asked for the short name.
QString CSCopyUserName(bool useShortName);
// The computer's host name.
QString CSCopyMachineName();
