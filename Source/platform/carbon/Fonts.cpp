/*
 * Looks a family name up in a list read once, on the first call.
 */
#include "platform/carbon/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

FMFontFamily FMGetFontFamilyFromName(const QString& name)
{
    static const QStringList families = QFontDatabase::families();
    const qsizetype index = families.indexOf(name);
    // Positions above 32767 do not fit the 16-bit number and count as not found.
    return index < 0 || index > 0x7FFF ? kInvalidFontFamily : static_cast<FMFontFamily>(index);
}
