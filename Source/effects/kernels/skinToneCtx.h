#pragma once
// Skin-tone correction: the cyan, magenta and yellow of every pixel scaled by
// one factor, five times the key colour's cyan over its magenta plus yellow
// (key r, g, b in 0 … 1), each limited to 16 bits. s does not enter the
// computation. Alpha is kept.

#include "platform/quartz/CGTypes.h"

void SKINTONECTX_SKINTONEFX(CGContext* context, float s, float r, float g, float b);
