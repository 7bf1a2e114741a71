#pragma once
// The record of the reminder to rate the application. The reminder itself
// shows nothing.

#include "platform/carbon/CarbonEvents.h"
#include "platform/core/MacTypes.h"

inline constexpr const char* kReminderVersionKey = "reminder:version";
inline constexpr const char* kReminderGoAwayKey = "reminder:goaway";
inline constexpr const char* kReminderCountKey = "reminder:count";

// The item that ended the reminder dialog: 1 "ok  ", 2 "not!", 3 "Feed",
// 4 "Bugr"; -1 after any other command.
extern SInt16 U_REMINDRATEME_LGITEMHIT;

// Writes the version text, the go-away flag and the count, then synchronises.
void REMINDRATEME_SETREMINDERPREFS(bool goAway, SInt16 count);
// Reads the record; a store without it gets a fresh one (false, 1) and the
// caller false and 0.
void REMINDRATEME_GETREMINDERPREFS(bool& goAway, SInt16& count);
void REMINDRATEME_REMINDMETORATE();
// userData is the dialog's window, whose modal loop the four commands end.
OSStatus REMINDRATEME_THEDIALOGHANDLER(EventRef event, void* userData);
