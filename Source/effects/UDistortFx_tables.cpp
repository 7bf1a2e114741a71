// The panels and archive classes of the UDistortFx effect types.

#include "effects/FxArchiveClasses.h"
#include "effects/FxPanelBuilder.h"

const QList<FxPanelRow>& fxDistortPanelRows()
{
    static const QList<FxPanelRow> rows;
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxDistortArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes;
    return classes;
}
