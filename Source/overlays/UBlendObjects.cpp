/*
 * Gives blends the parts they share: the names, notification and panel root that tie them to the
 * generic overlay code, a base mask step that runs only postProcess, and the building of the
 * loaded list.
 */
#include "overlays/UBlendObjects.h"

#include "overlays/OverlayRegistry.h"
#include "overlays/UBlendBackground.h"

#include <QLabel>

void TBlendGeneric::applyBlendToContext(CGContext* context) { postProcess(context); }

void TBlendGeneric::applyImageTransformationForBlend(CGContext*) {}

const TOverlayGeneric::Side& TBlendGeneric::side() const
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const Side blend{"blendName", "resetblend", "blendHasChanged",
                            [] { return std::unique_ptr<QWidget>(std::make_unique<TBlendBackground>()); }};
    return blend;
}

void TBlendGeneric::viewDidLoad()
{
    TOverlayGeneric::viewDidLoad();
    blendName = outlet<QLabel>(QString::fromLatin1(side().nameOutlet));
}

void UBLENDOBJECTS_LOADBLEND(TBlendGeneric* blend) { loadOverlayObject(blend); }

TBlendList UBLENDOBJECTS_INITALLBLENDS()
{
    return overlayObjectsOf<TBlendGeneric>(kBlendFamily, &UBLENDOBJECTS_LOADBLEND);
}
