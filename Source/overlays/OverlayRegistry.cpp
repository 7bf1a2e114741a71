/*
 * Joins the blend rows and then the frame rows into one registry, built on first use, and derives
 * from it the classes an archive may name and the panel chrome both sides share.
 */
#include "overlays/OverlayRegistry.h"

#include "platform/appkit/NSColor.h"

const TypeRegistry<OverlayTypeRow>& overlayRegistry()
{
    static const TypeRegistry<OverlayTypeRow> registry(withFamily(kBlendFamily, blendTypes())
                                                       + withFamily(kFrameFamily, frameTypes()));
    return registry;
}

const NSKeyedUnarchiver::AllowedClasses& overlayArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes = [] {
        NSKeyedUnarchiver::AllowedClasses all = overlayRegistry().allowedClasses();
        // NSColor has no row of its own, but the objects encode their colours as nested objects,
        // so its decoder is added here.
        all.insert(QStringLiteral("NSColor"), &NSColor::initWithCoder);
        return all;
    }();
    return classes;
}

PanelChrome overlayPanelChrome(const QString& nameOutlet, const QString& resetAction,
                               std::unique_ptr<QWidget> (*makeRoot)())
{
    return {nameOutlet,
            {{resetAction, QStringLiteral("↺"), QStringLiteral("Reset")}},
            TOverlayGeneric::kParameters,
            TOverlayGeneric::kColours,
            makeRoot};
}
