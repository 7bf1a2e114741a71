#pragma once
// The golden-spiral composition guide: a rectangle divided again and again in
// the golden ratio, each larger section outlined and given a quarter ellipse,
// the division turning a quarter each time so that the arcs join into a spiral.
// Stateless; draws into the given context.

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"

inline constexpr CGFloat kCOFibonacciPhi = 1.618033988749895;

// Sets the stroke colour, line width and antialiasing, then divides rect.
// Orientation: where the first section is taken, 1 left, 2 top, 3 right,
// 4 bottom; any other value counts as 1. depth sections are drawn.
void COFIBONACCI_DOFIBONACCISPIRALINCONTEXT(CGContext* context, CGRect rect, SInt16 orientation, double red,
                                            double green, double blue, double alpha, double lineWidth, bool drawArcs,
                                            bool drawRects, SInt16 depth);

// One division step each: nothing below depth 1, otherwise the larger section
// is drawn and the next step (in the cycle right, down, left, up) divides the
// smaller one with depth - 1.
void COFIBONACCI_DOFIBONACCIWIDRIGHT(CGContext* context, CGRect rect, bool drawArcs, bool drawRects, SInt16 depth);
void COFIBONACCI_DOFIBONACCIHIGDOWN(CGContext* context, CGRect rect, bool drawArcs, bool drawRects, SInt16 depth);
void COFIBONACCI_DOFIBONACCIWIDLEFT(CGContext* context, CGRect rect, bool drawArcs, bool drawRects, SInt16 depth);
void COFIBONACCI_DOFIBONACCIHIGUP(CGContext* context, CGRect rect, bool drawArcs, bool drawRects, SInt16 depth);

// a the left part w / phi wide, b the rest on the right.
void COFIBONACCI_HORIZDIVRECTSBYPHIFORRIGHT(CGRect rect, CGRect& a, CGRect& b);
// a the left part w - w / phi wide, b the right part w / phi wide.
void COFIBONACCI_HORIZDIVRECTSBYPHIFORLEFT(CGRect rect, CGRect& a, CGRect& b);
// a the upper part h / phi high, b the lower rest (y up).
void COFIBONACCI_VERTDIVRECTSBYPHIFORDOWN(CGRect rect, CGRect& a, CGRect& b);
// a the upper part h - h / phi high, b the lower part h / phi high.
void COFIBONACCI_VERTDIVRECTSBYPHIFORUP(CGRect rect, CGRect& a, CGRect& b);

// Strokes the quarter of the ellipse filling rect whose centre is the corner
// of the quadrant: 1 bottom-right, 2 bottom-left, 3 top-left, 4 top-right
// (y up); any other code strokes an empty path. Nothing for a nil context or a
// rect narrower or lower than 1.
void COFIBONACCI_DRAWELLIPSISINQUADRANT(CGContext* context, CGRect rect, SInt16 quadrant);
