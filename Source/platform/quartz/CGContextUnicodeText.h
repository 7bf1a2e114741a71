#pragma once
// Showing text given in full Unicode, as CGContextShowText shows Mac OS Roman
// bytes: the same font, size, spacing, drawing mode and text position.
// Characters the font lacks show its missing-glyph mark.

#include "platform/quartz/CGContext.h"

#include <QString>

void CGContextShowUnicodeText(CGContext* c, const QString& text);
void CGContextShowUnicodeTextAtPoint(CGContext* c, CGFloat x, CGFloat y, const QString& text);
