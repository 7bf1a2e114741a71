#pragma once
// A view's opacity, and the scale of its coordinate system. A view is a widget; its unit square,
// measured in its superview's units, is kept beside it and starts as 1 × 1.
// A view that draws applies NSViewScaleToBase to its painter.

#include "platform/foundation/NSGeometry.h"

class QWidget;

// The view's own unit square; (1, 1) for a nil view.
NSSize NSViewUnitSquareSize(const QWidget* view);
// Scales the view's unit square by the size (as scaleUnitSquareToSize:); a side
// that is not above 0 changes nothing.
void NSViewScaleUnitSquareToSize(QWidget* view, NSSize newUnitSize);
// The view's unit square in its window's base units: the product of its own
// scale and that of every view it lies in.
NSSize NSViewScaleToBase(const QWidget* view);
// A size in the window's base units, in the view's units.
NSSize NSViewConvertSizeFromBase(const QWidget* view, NSSize size);

// Shows the view at the opacity (0 to 1); an opaque view paints straight to
// its window, which drags need.
void NSViewSetAlphaValue(QWidget* view, double alpha);
