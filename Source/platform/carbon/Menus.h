#pragma once
// The menu manager: appending items to a menu.

#include "platform/carbon/CarbonEvents.h"
#include "platform/core/MacTypes.h"

#include <QString>

using MenuItemIndex = UInt16;

// Appends an item with the text, keeping the command as the item's data
// (attributes are not used); the index of the new item, counted from 1, goes to
// outIndex when given. paramErr without a menu.
OSStatus AppendMenuItemTextWithCFString(MenuRef menu, const QString& text, UInt32 attributes, UInt32 command,
                                        MenuItemIndex* outIndex);
