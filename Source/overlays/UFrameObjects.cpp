/*
 * Holds what the frames share: the strings and panel root that the generic overlay code gets
 * through side(), the title label's lookup, and the building of the loaded list. The base drawing
 * step only runs postProcess.
 */
#include "overlays/UFrameObjects.h"

#include "overlays/OverlayRegistry.h"
#include "overlays/UFrameBackground.h"

#include <QLabel>

void TFrameGeneric::applyFrameToContext(CGContext* context) { postProcess(context); }

void TFrameGeneric::applyImageTransformationForFrame(CGContext*) {}

const TOverlayGeneric::Side& TFrameGeneric::side() const
{
    // "fame" is the notification's own spelling.
    static const Side frame{"frameName", "resetFrame", "fameHasChanged",
                            [] { return std::unique_ptr<QWidget>(std::make_unique<TFrameBackground>()); }};
    // The static is built once, so the reference outlives the call.
    return frame;
}

void TFrameGeneric::viewDidLoad()
{
    TOverlayGeneric::viewDidLoad();
    frameName = outlet<QLabel>(QString::fromLatin1(side().nameOutlet));
}

void UFRAMEOBJECTS_LOADFRAME(TFrameGeneric* frame) { loadOverlayObject(frame); }

TFrameList UFRAMEOBJECTS_INITALLFRAMES()
{
    return overlayObjectsOf<TFrameGeneric>(kFrameFamily, &UFRAMEOBJECTS_LOADFRAME);
}
