#pragma once
// Sepia tone mixed in by a percent; 0 keeps the picture.

#include "platform/quartz/CGTypes.h"

void SEPIACTX_SEPIAFX(CGContext* context, float a);
