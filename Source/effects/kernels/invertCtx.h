#pragma once
// Every colour channel turned over (255 − c for an opaque pixel). Alpha is kept.

#include "platform/quartz/CGTypes.h"

void INVERTCTX_INVERTFX(CGContext* context);
