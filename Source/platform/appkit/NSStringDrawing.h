#pragma once
// Rich text drawn as a text view shows it.

#include "platform/appkit/NSAttributedString.h"
#include "platform/quartz/CGContext.h"

// Lays the text out as a text view of the given width does (wrapped at the
// width, from the top down, no margins) and draws it into the context scaled by
// (sx, sy), the layout's top-left corner at the context's top-left corner.
// Only the layout's first `height` units show. Nothing for nil or a width
// or scale of 0 or less.
void NSAttributedStringDrawInContext(const NSAttributedString& text, CGContext* context, CGFloat width, CGFloat height,
                                     CGFloat sx, CGFloat sy);
