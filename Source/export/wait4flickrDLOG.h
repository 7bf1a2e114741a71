#pragma once
// The dialog the user confirms once the sign-in in the browser is done.

#include "platform/carbon/CarbonEvents.h"

// True when the user confirmed.
bool WAIT4FLICKRDLOG_WAIT4FLICKRDIALOG();
OSStatus WAIT4FLICKRDLOG_WAITDIALOGHANDLER(EventRef event, void* userData);
