#pragma once
// Grey gradients painted over a whole context, as the masks of blends and of
// the combined looks. The values are slider percentages (nominally 0 to 100;
// values far beyond follow the same formulas); invert trades s1 and s2.
// Nothing for nil or for a value that is not finite.

#include "platform/quartz/CGTypes.h"

// A ramp from grey s1 to grey s2 (percent of white), s3 percent of the diagonal
// long (a negative length runs it backwards), centred on (s4 % of the width,
// s5 % of the height), turned s6 hundredths of a full turn counter-clockwise;
// the end greys continue beyond it.
void UMASKGENERATORS_COSETUPGRADIENTBASICBLEND(CGContext* context, bool invert, float s1, float s2, float s3, float s4,
                                               float s5, float s6);
// The same ramp there and back: s2 on the middle line of a band s3 percent of
// the diagonal wide, s1 at both sides and beyond.
void UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(CGContext* context, bool invert, float s1, float s2, float s3,
                                                         float s4, float s5, float s6);
// Grey s1 inside s3 percent of half the outer radius (at least 0), a ramp to s2
// at the outer radius (s6 percent of the diagonal, at least 1 pixel), s2 beyond
// (an inner radius beyond the outer one turns the ramp round); centred on
// (s4, s5), stretched 1 + (s7 − 50) / 100 across and its inverse upright (s2
// all over when that is 0). s8 is unused.
void UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(CGContext* context, bool invert, float s1, float s2, float s3, float s4,
                                              float s5, float s6, float s7, float s8);
