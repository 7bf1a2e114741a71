/*
 * Keeps a three-key record in the preferences and turns dialog commands into item numbers. The
 * version text marks a record as valid, so reading checks it first and writes a fresh record when
 * it differs. The handler leaves its result in a global, which is read once the modal loop has
 * ended.
 */
#include "document/app/remindrateme.h"

#include "document/app/prefswriter.h"
#include "platform/carbon/MacWindows.h"

SInt16 U_REMINDRATEME_LGITEMHIT = -1;

namespace {

constexpr const char* kVersionText = "Reminder Record Data -- qo/r core V.20110821";

} // namespace

void REMINDRATEME_SETREMINDERPREFS(bool goAway, SInt16 count)
{
    PREFSWRITER_PREFSWRITESTRING(kReminderVersionKey, kVersionText);
    PREFSWRITER_PREFSWRITEBOOL(kReminderGoAwayKey, goAway);
    PREFSWRITER_PREFSWRITENUMBER(kReminderCountKey, count);
    PREFSWRITER_PREFSSYNCANDFLUSH();
}

void REMINDRATEME_GETREMINDERPREFS(bool& goAway, SInt16& count)
{
    goAway = false;
    count = 0;
    if (PREFSWRITER_PREFSREADSTRING(kReminderVersionKey) == Str255(kVersionText)) {
        goAway = PREFSWRITER_PREFSREADBOOL(kReminderGoAwayKey);
        // The stored 32-bit number is cut to 16 bits: 65537 reads as 1.
        count = static_cast<SInt16>(PREFSWRITER_PREFSREADNUMBER(kReminderCountKey));
    } else {
        REMINDRATEME_SETREMINDERPREFS(false, 1);
    }
}

void REMINDRATEME_REMINDMETORATE() {}

OSStatus REMINDRATEME_THEDIALOGHANDLER(EventRef event, void* userData)
{
    HICommand command;
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, &command);
    // Cleared first, so that an unlisted command can't leave the item of an earlier one behind.
    U_REMINDRATEME_LGITEMHIT = -1;
    static constexpr struct {
        OSType command;
        SInt16 item;
    } kItems[] = {{FOUR_CHAR_CODE("ok  "), 1},
                  {FOUR_CHAR_CODE("not!"), 2},
                  {FOUR_CHAR_CODE("Feed"), 3},
                  {FOUR_CHAR_CODE("Bugr"), 4}};
    for (const auto& item : kItems) {
        if (item.command == command.commandID) {
            U_REMINDRATEME_LGITEMHIT = item.item;
            QuitAppModalLoopForWindow(static_cast<WindowRef>(userData));
            return noErr;
        }
    }
    // Tells Carbon to offer the event to the next handler.
    return eventNotHandledErr;
}
