/*
 * Extends the registry's allowed classes with NSColor for reading archives of effects.
 */
#include "effects/stack/FxArchiveClasses.h"

#include "effects/stack/FxRegistry.h"
#include "platform/appkit/NSColor.h"

const NSKeyedUnarchiver::AllowedClasses& fxArchiveClasses()
{
    // Built on the first call in a separate table, which later calls share.
    static const NSKeyedUnarchiver::AllowedClasses classes = [] {
        NSKeyedUnarchiver::AllowedClasses all = fxRegistry().allowedClasses();
        all.insert(QStringLiteral("NSColor"), &NSColor::initWithCoder);
        return all;
    }();
    return classes;
}
