/*
 * Fills the data model's blend and frame lists with new objects.
 */
#include "overlays/views/OverlayToolSetup.h"

#include "document/UDataModel.h"

void setUpOverlayTools(TDataModel& model)
{
    model.theBlends = UBLENDOBJECTS_INITALLBLENDS();
    model.theFrames = UFRAMEOBJECTS_INITALLFRAMES();
}
