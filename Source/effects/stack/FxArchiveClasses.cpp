#include "effects/stack/FxArchiveClasses.h"

#include "platform/appkit/NSColor.h"

const NSKeyedUnarchiver::AllowedClasses& fxArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes = [] {
        NSKeyedUnarchiver::AllowedClasses all{{QStringLiteral("NSColor"), &NSColor::initWithCoder}};
        for (const NSKeyedUnarchiver::AllowedClasses& family :
             {fxOtherArchiveClasses(), fxColorArchiveClasses(), fxBlurSharpenArchiveClasses(),
              fxDistortArchiveClasses(), fxHalftoneArchiveClasses(), fxColorSpecialArchiveClasses(),
              fxStylizeArchiveClasses()})
            all.insert(family);
        return all;
    }();
    return classes;
}
