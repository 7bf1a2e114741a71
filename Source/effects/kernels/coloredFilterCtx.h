#pragma once
// A colour wash: the whole bitmap covered by the colour (r, g, b) at opacity a.

#include "platform/quartz/CGTypes.h"

void COLOREDFILTERCTX_COLOREDFILTERFX(CGContext* context, float r, float g, float b, float a);
