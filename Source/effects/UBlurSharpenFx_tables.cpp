// The panels and archive classes of the UBlurSharpenFx effect types.

#include "effects/FxArchiveClasses.h"
#include "effects/FxPanelBuilder.h"

const QList<FxPanelRow>& fxBlurSharpenPanelRows()
{
    static const QList<FxPanelRow> rows;
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxBlurSharpenArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes;
    return classes;
}
