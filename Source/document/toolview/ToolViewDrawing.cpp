/*
 * Fills the area behind a picture with the shared grey and, while the model's passe-partout is
 * active, outlines it over the picture.
 */
#include "document/toolview/ToolViewDrawing.h"

#include "document/model/UDataModel.h"
#include "document/toolview/TAbstractView.h"
#include "toolkit/CODrawHUD.h"

void drawToolViewBackground(CGContext* context, CGRect bounds)
{
    CGContextSetRGBFillColor(context, kToolViewGrey.red, kToolViewGrey.green, kToolViewGrey.blue, kToolViewGrey.alpha);
    CGContextFillRect(context, bounds);
}

void drawPassePartoutOutline(CGContext* context, const TDataModel& model, CGRect target)
{
    if (!model.passePartoutActive)
        return;
    // Saving the state keeps the yellow stroke from reaching later drawing, such as an overlay
    // above the outline.
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, 1, 1, 0, 0.75);
    CODRAWHUD_CODRAWPASSEPARTOUTINFRAME(context, model.calculatePasspartout(target), target);
    CGContextRestoreGState(context);
}
