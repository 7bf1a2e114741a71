#pragma once
// Drawing that the tool views with a rendered picture share, beside
// TAbstractView's empty state: the grey behind the picture and the
// passe-partout outline over it.

#include "platform/quartz/CGContext.h"

class TDataModel;

// The bounds in the tool views' grey.
void drawToolViewBackground(CGContext* context, CGRect bounds);

// The model's passe-partout within the picture's rect in yellow at 0.75, when
// the model has it switched on.
void drawPassePartoutOutline(CGContext* context, const TDataModel& model, CGRect target);
