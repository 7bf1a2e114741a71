#pragma once
// The comic look: black outlines over a colour dot screen, at the filter's own settings.
// Nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void COMICCTX_COMICFX(CGContext* context);
