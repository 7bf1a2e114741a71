#pragma once
// Composition guides and margin lines laid over a picture. Each procedure adds
// its segments to the context's path and strokes them once; only the grid sets
// a colour, line width, dash and the other colours are the caller's. No
// procedure saves or restores the graphics state.

#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGTypes.h"

// Lines every spacing points from the frame's left and bottom edges; the right
// and top edges get one only when they are not a whole multiple away. The
// spacing must be positive.
void CODRAWHUD_CODRAWGRIDINFRAME(CGContext* context, CGRect frame, CGFloat spacing, CGFloat r, CGFloat g, CGFloat b,
                                 CGFloat a);

// Two horizontal and two vertical lines at the thirds of the frame.
void CODRAWHUD_CODRAWRULEOFTHIRDSINFRAME(CGContext* context, CGRect frame);

// Each corner of the frame joined to its nearest thirds intersection.
void CODRAWHUD_CODRAWDIAGONALGUIDESINFRAME(CGContext* context, CGRect frame);

// A cross of 20 points each way at the frame's centre.
void CODRAWHUD_CODRAWCROSSHAIRSINFRAME(CGContext* context, CGRect frame);

// The four edges of inner, each extended across the whole frame.
void CODRAWHUD_CODRAWPASSEPARTOUTINFRAME(CGContext* context, CGRect inner, CGRect frame);
