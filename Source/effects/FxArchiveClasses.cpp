/*
 * Maps class names found in an effect archive to the functions that decode them, in a table built
 * at the first call.
 */
#include "effects/FxArchiveClasses.h"

#include "effects/UFxGeneric.h"
#include "effects/UOtherFx.h"
#include "platform/appkit/NSColor.h"

const NSKeyedUnarchiver::AllowedClasses& fxArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("NSColor"), &NSColor::initWithCoder},
        {QStringLiteral("TFxGeneric"), &TFxGeneric::initWithCoder<TFxGeneric>},
        {QStringLiteral("TFxHistogram"), &TFxGeneric::initWithCoder<TFxHistogram>},
    };
    return classes;
}
