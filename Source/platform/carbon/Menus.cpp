/*
 * Adds menu items as actions that carry their command number.
 */
#include "platform/carbon/Menus.h"

#include <QAction>
#include <QMenu>

OSStatus AppendMenuItemTextWithCFString(MenuRef menu, const QString& text, UInt32 /*attributes*/, UInt32 command,
                                        MenuItemIndex* outIndex)
{
    if (!menu)
        return paramErr;
    QAction* item = menu->addAction(text);
    item->setData(command);
    // The count after appending is the new item's index: the third action gets 3.
    if (outIndex)
        *outIndex = static_cast<MenuItemIndex>(menu->actions().size());
    return noErr;
}
