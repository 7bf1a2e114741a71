// The panels and archive classes of the UColorFx effect types.

#include "effects/FxArchiveClasses.h"
#include "effects/FxPanelBuilder.h"

const QList<FxPanelRow>& fxColorPanelRows()
{
    static const QList<FxPanelRow> rows;
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxColorArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes;
    return classes;
}
