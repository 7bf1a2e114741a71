#pragma once
// The dialog shown before the browser is sent to the service's sign-in page.

#include "platform/carbon/CarbonEvents.h"

// True when the user confirmed.
bool SETUPFLICKRDLOG_SHOWSETUPFLICKRDIALOG();
OSStatus SETUPFLICKRDLOG_SETUPDIALOGHANDLER(EventRef event, void* userData);
