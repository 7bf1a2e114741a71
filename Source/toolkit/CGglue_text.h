#pragma once
// One line of text drawn with the context's own text interface: at a point,
// centred on a point, justified in a box, or at the largest size that fits a
// width. Texts and font names are short strings (Mac OS Roman); the text ends
// at its first NUL byte. Colours are RGBColor (each component's high byte is
// used) with a separate alpha from 0 to 1.

#include "platform/carbon/Quickdraw.h"
#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"

// The largest size, in steps of 0.5 from 1.0, at which the text's advance does
// not exceed maxWid; 1.0 for an empty text or font name, or when even 1.5 is
// too wide. x and y are not used. The context keeps what the search leaves: a
// character spacing of 1.0, the invisible text mode, the font at the first size
// that was too wide and the text position after it.
double CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(CGContext* context, SInt16 maxWid, SInt16 x, SInt16 y, Str255 text,
                                                 Str255 fontName);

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
                                                             Str255 text, Str255 fontName, const RGBColor& fillColor,
                                                             const RGBColor& strokeColor, double alpha);

// Fills the text centred on (centerX, centerY): its baseline lies a third of
// the size below the centre. The graphics state is kept.
void CGGLUE_DRAWTEXTWITHSIZECENTEREDINCONTEXT(CGContext* context, Str255 text, Str255 fontName, double size,
                                              double centerX, double centerY, const RGBColor& color, double alpha);

// ---- Into a graphics port ----------------------------------------------------
// A Quartz context is begun on the port for the one call; positions and
// rectangles are the port's QuickDraw coordinates (y down).

// CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT with y turned over (port bottom - y); a
// nil port is a fatal assertion.
double CGGLUE_DRAWTEXTFITTINGWIDTHINGW(CGrafPtr port, SInt16 maxWid, SInt16 x, SInt16 y, Str255 text, Str255 fontName,
                                       const RGBColor& color, double alpha);

// CGGLUE_DRAWTEXTWITHSIZECENTEREDINCONTEXT on the rectangle's centre; a nil
// port is a fatal assertion.
void CGGLUE_GWDRAWTEXTWITHSIZECENTEREDINRECT(CGrafPtr port, double size, Rect rect, Str255 text, Str255 fontName,
                                             const RGBColor& color, double alpha);

// One line in the box, clipped to it, without antialiasing: justification 2
// centres it, 3 sets it against the right edge, anything else one point in from
// the left; mode 1 fills, 2 strokes, anything else does both. Nothing for an
// empty text or a nil port.
void CGGLUE_CGDRAWJUSTIFIEDTEXTINGWBOX(CGrafPtr port, Rect box, SInt16 justification, double size, Str255 text,
                                       Str255 fontName, const RGBColor& color, double alpha, SInt16 mode);
