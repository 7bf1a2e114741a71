// The panels and archive classes of the UHalftoneFx effect types.

#include "effects/FxArchiveClasses.h"
#include "effects/FxPanelBuilder.h"

const QList<FxPanelRow>& fxHalftonePanelRows()
{
    static const QList<FxPanelRow> rows;
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxHalftoneArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes;
    return classes;
}
