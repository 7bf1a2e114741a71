/*
 * Fetches a theme icon by name; an unknown name clears the output.
 */
#include "platform/carbon/Icons.h"

OSErr GetIconRefFromTheme(const QString& name, IconRef* icon)
{
    *icon = QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
    return icon->isNull() ? noSuchIconErr : noErr;
}
