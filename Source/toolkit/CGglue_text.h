#pragma once
// One line of text drawn with the context's own text interface: at a point,
// centred on a point, justified in a box, or at the largest size that fits a
// width. Texts and font names are short strings (Mac OS Roman); the text ends
// at its first NUL byte. Colours are RGBColor (each component's high byte is
// used) with a separate alpha from 0 to 1.

#include "platform/carbon/MacTypes.h"
#include "platform/carbon/Str255.h"
#include "platform/quartz/CGContext.h"

// The largest size, in steps of 0.5 from 1.0, at which the text's advance does
// not exceed maxWid; 1.0 for an empty text or font name, or when even 1.5 is
// too wide. x and y are not used. The context keeps what the search leaves: a
// character spacing of 1.0, the invisible text mode, the font at the first size
// that was too wide and the text position after it.
double CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(CGContext* context, SInt16 maxWid, SInt16 x, SInt16 y,
                                                 Str255 text, Str255 fontName);

// Fills and strokes the text in the colour with its baseline starting at (x, y);
// the graphics state is kept. Nothing for an empty text or font name.
void CGGLUE_DRAWTEXTATPOSITIONINCONTEXTWITHCOLORANDALPHA(CGContext* context, SInt16 x, SInt16 y, double size,
                                                         Str255 text, Str255 fontName, const RGBColor& color,
                                                         double alpha);

// Draws at the fitted size (with the search's character spacing) and returns that size.
double CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(CGContext* context, SInt16 maxWid, SInt16 x, SInt16 y, Str255 text,
                                            Str255 fontName, const RGBColor& color, double alpha);

// Fill in the first colour, outline in the second; the graphics state is not
// saved and antialiasing is left as it is.
void CGGLUE_DRAWTEXTATPOSITIONINCONTEXTWITHTWOCOLORSANDALPHA(CGContext* context, SInt16 x, SInt16 y, double size,
                                                             Str255 text, Str255 fontName,
                                                             const RGBColor& fillColor, const RGBColor& strokeColor,
                                                             double alpha);

// Fills the text centred on (centerX, centerY): its baseline lies a third of
// the size below the centre. The graphics state is kept.
void CGGLUE_DRAWTEXTWITHSIZECENTEREDINCONTEXT(CGContext* context, Str255 text, Str255 fontName, double size,
                                              double centerX, double centerY, const RGBColor& color, double alpha);
