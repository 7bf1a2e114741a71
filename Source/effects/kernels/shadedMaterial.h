#pragma once
// Shaded material: the picture read as a height field, lighter higher, each
// pixel taking the colour of the shading image (a lit hemisphere, which the
// caller keeps) where its surface faces; s sets the relief's depth. Nothing for
// a nil context, and no change without a shading image.

#include "platform/quartz/CGContext.h"

void SHADEDMATERIAL_SHADEDMATERIALFX(CGContext* context, const CGImageRef& shading, float s);
