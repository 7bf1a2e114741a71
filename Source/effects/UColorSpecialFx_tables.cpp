// The panels and archive classes of the UColorSpecialFx effect types.

#include "effects/FxArchiveClasses.h"
#include "effects/FxPanelBuilder.h"

const QList<FxPanelRow>& fxColorSpecialPanelRows()
{
    static const QList<FxPanelRow> rows;
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxColorSpecialArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes;
    return classes;
}
