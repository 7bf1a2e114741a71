#pragma once
// Drawing that the tool views share: the grey behind the picture, the empty
// state (a faint application logo and a hint) and the passe-partout outline.

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"

#include <QString>

class TDataModel;

// The grey behind a tool view's picture, opaque.
inline constexpr CGFloat kToolViewGreyLevel = 83.0 / 255;

void drawToolViewBackground(CGContext* context, CGRect bounds);

// The view without a picture, drawn into bounds: the grey, the logo (when
// there is one) at opacity 0.05 in a square of side 0.4 × the bounds' diagonal
// centred on (bounds.width / 2, bounds.height / 2) with a faint white outline,
// and the hint in white at half opacity fitted to bounds.width − 20 at
// (bounds.x + 10, bounds.y + bounds.height / 2), positions truncated.
void drawEmptyToolView(CGContext* context, CGRect bounds, const CGImageRef& logo, const QString& hint);

// The model's passe-partout within the picture's rect in yellow at 0.75, when
// the model has it switched on.
void drawPassePartoutOutline(CGContext* context, const TDataModel& model, CGRect target);
