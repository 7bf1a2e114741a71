#pragma once
// Posterising from the slider value a: 2 levels per channel at 0, 30 at 100.

#include "platform/quartz/CGTypes.h"

void POSTERIZECTX_POSTERIZEFX(CGContext* context, float a);
