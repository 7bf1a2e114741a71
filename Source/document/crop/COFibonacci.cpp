/*
 * Draws a spiral by cutting a rectangle in the golden ratio, drawing the larger section and
 * cutting the smaller one again. The entry point sets the stroke and picks the first of four
 * steps. Each step hands a divider, a quadrant and its successor to one shared routine, so the
 * steps call one another in a ring until the depth runs out. Nothing is kept between calls but the
 * context's own state.
 */
#include "document/crop/COFibonacci.h"

#include <numbers>

namespace {

using DivideProc = void (*)(CGRect, CGRect&, CGRect&);
using StepProc = void (*)(CGContext*, CGRect, bool, bool, SInt16);

// One step: divide, draw the larger section, go on into the smaller one.
void divideAndRecurse(CGContext* context, CGRect rect, bool drawArcs, bool drawRects, SInt16 depth, DivideProc divide,
                      bool largerIsA, SInt16 quadrant, StepProc next)
{
    // The steps form a ring, so this test alone ends the recursion. The size of the rectangle
    // doesn't: sections smaller than 1 lose their arc but are still outlined.
    if (depth < 1)
        return;
    CGRect a, b;
    divide(rect, a, b);
    // The right and down dividers put the larger section in a, the left and up dividers in b. A
    // wrong flag would draw the small section and go on into the large one.
    const CGRect larger = largerIsA ? a : b;
    const CGRect smaller = largerIsA ? b : a;
    if (drawRects)
        CGContextStrokeRect(context, larger);
    if (drawArcs)
        COFIBONACCI_DRAWELLIPSISINQUADRANT(context, larger, quadrant);
    next(context, smaller, drawArcs, drawRects, SInt16(depth - 1));
}

} // namespace

void COFIBONACCI_DOFIBONACCISPIRALINCONTEXT(CGContext* context, CGRect rect, SInt16 orientation, double red,
                                            double green, double blue, double alpha, double lineWidth, bool drawArcs,
                                            bool drawRects, SInt16 depth)
{
    // Set once for all sections and not restored, so the caller's context keeps this colour, width
    // and antialiasing afterwards.
    CGContextSetRGBStrokeColor(context, red, green, blue, alpha);
    CGContextSetLineWidth(context, lineWidth);
    CGContextSetShouldAntialias(context, true);
    switch (orientation) {
    case 2: COFIBONACCI_DOFIBONACCIHIGDOWN(context, rect, drawArcs, drawRects, depth); break;
    case 3: COFIBONACCI_DOFIBONACCIWIDLEFT(context, rect, drawArcs, drawRects, depth); break;
    case 4: COFIBONACCI_DOFIBONACCIHIGUP(context, rect, drawArcs, drawRects, depth); break;
    default: COFIBONACCI_DOFIBONACCIWIDRIGHT(context, rect, drawArcs, drawRects, depth); break;
    }
}

// A rect 161.8 by 100 at the origin gives a square of 100 on the left, and the down step gets the
// 61.8 by 100 left over at x = 100.
void COFIBONACCI_DOFIBONACCIWIDRIGHT(CGContext* context, CGRect rect, bool drawArcs, bool drawRects, SInt16 depth)
{
    divideAndRecurse(context, rect, drawArcs, drawRects, depth, COFIBONACCI_HORIZDIVRECTSBYPHIFORRIGHT, true, 1,
                     COFIBONACCI_DOFIBONACCIHIGDOWN);
}

// From 61.8 by 100 it draws the upper 61.8 by 61.8 and passes on the 61.8 by 38.2 below it.
void COFIBONACCI_DOFIBONACCIHIGDOWN(CGContext* context, CGRect rect, bool drawArcs, bool drawRects, SInt16 depth)
{
    divideAndRecurse(context, rect, drawArcs, drawRects, depth, COFIBONACCI_VERTDIVRECTSBYPHIFORDOWN, true, 2,
                     COFIBONACCI_DOFIBONACCIWIDLEFT);
}

// From 61.8 by 38.2 it draws the right 38.2 by 38.2 and passes on the 23.6 by 38.2 to its left.
void COFIBONACCI_DOFIBONACCIWIDLEFT(CGContext* context, CGRect rect, bool drawArcs, bool drawRects, SInt16 depth)
{
    divideAndRecurse(context, rect, drawArcs, drawRects, depth, COFIBONACCI_HORIZDIVRECTSBYPHIFORLEFT, false, 3,
                     COFIBONACCI_DOFIBONACCIHIGUP);
}

// From 23.6 by 38.2 it draws the lower 23.6 by 23.6 and passes the 23.6 by 14.6 above it to the
// right step, which closes the ring.
void COFIBONACCI_DOFIBONACCIHIGUP(CGContext* context, CGRect rect, bool drawArcs, bool drawRects, SInt16 depth)
{
    divideAndRecurse(context, rect, drawArcs, drawRects, depth, COFIBONACCI_VERTDIVRECTSBYPHIFORUP, false, 4,
                     COFIBONACCI_DOFIBONACCIWIDRIGHT);
}

void COFIBONACCI_HORIZDIVRECTSBYPHIFORRIGHT(CGRect rect, CGRect& a, CGRect& b)
{
    const CGFloat w = rect.size.width / kCOFibonacciPhi;
    a = CGRectMake(rect.origin.x, rect.origin.y, w, rect.size.height);
    // The second width is what the first leaves, not a product of its own, so the two sections
    // meet without a gap or overlap.
    b = CGRectMake(rect.origin.x + w, rect.origin.y, rect.size.width - w, rect.size.height);
}

void COFIBONACCI_HORIZDIVRECTSBYPHIFORLEFT(CGRect rect, CGRect& a, CGRect& b)
{
    const CGFloat w = rect.size.width - rect.size.width / kCOFibonacciPhi;
    a = CGRectMake(rect.origin.x, rect.origin.y, w, rect.size.height);
    b = CGRectMake(rect.origin.x + w, rect.origin.y, rect.size.width - w, rect.size.height);
}

void COFIBONACCI_VERTDIVRECTSBYPHIFORDOWN(CGRect rect, CGRect& a, CGRect& b)
{
    const CGFloat lower = rect.size.height - rect.size.height / kCOFibonacciPhi;
    b = CGRectMake(rect.origin.x, rect.origin.y, rect.size.width, lower);
    a = CGRectMake(rect.origin.x, rect.origin.y + lower, rect.size.width, rect.size.height - lower);
}

void COFIBONACCI_VERTDIVRECTSBYPHIFORUP(CGRect rect, CGRect& a, CGRect& b)
{
    const CGFloat lower = rect.size.height / kCOFibonacciPhi;
    b = CGRectMake(rect.origin.x, rect.origin.y, rect.size.width, lower);
    a = CGRectMake(rect.origin.x, rect.origin.y + lower, rect.size.width, rect.size.height - lower);
}

void COFIBONACCI_DRAWELLIPSISINQUADRANT(CGContext* context, CGRect rect, SInt16 quadrant)
{
    const CGFloat x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // The width is a divisor below, so a zero width has to stop here.
    if (!context || w < 1 || h < 1)
        return;
    constexpr float pi = std::numbers::pi_v<float>;
    struct Arc {
        CGFloat cx, cy;
        float from, to;
    };
    // Centre corner and sweep of each quadrant; the angles are 32-bit as drawn.
    const Arc arcs[] = {
        {x + w, y, pi / 2, pi},
        {x, y, 0, pi / 2},
        {x, y + h, 3 * pi / 2, 0},
        {x + w, y + h, pi, 3 * pi / 2},
    };
    // The shift and scale below must not reach the next section, which is given in the caller's
    // coordinates.
    CGContextSaveGState(context);
    CGContextBeginPath(context);
    if (quadrant >= 1 && quadrant <= 4) {
        const Arc& arc = arcs[quadrant - 1];
        CGContextTranslateCTM(context, arc.cx, arc.cy);
        // A circle of radius w becomes an ellipse h high: w = 100 and h = 50 scale y by 0.5. The
        // path is stroked under this scale, so the line's thickness is scaled too; for a square
        // section the factor is 1.
        CGContextScaleCTM(context, 1, h / w);
        // The last 0 means counterclockwise, so quadrant 3 runs from 3 pi / 2 up through 2 pi, a
        // quarter turn, and not three quarters back.
        CGContextAddArc(context, 0, 0, w, arc.from, arc.to, 0);
    }
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}
