#pragma once
// The inputs the halftone kernels share.

#include "effects/kernels/coreImageKernel.h"

// From 2 pixels at 0 up to S / 10 + 2 at 100, S the frame's length scale held as a 32-bit float.
inline double halftoneCellWidth(const CIKernelFrame& frame, float slider)
{
    return double(slider) / 100 * double(float(frame.lengthScale)) / 10 + 2;
}

// A full turn is 6.28 at 100.
inline double halftoneAngle(float slider) { return double(slider) / 100 * 6.28; }

// Centre at (a, b) percent of the sides, cell width c, angle d, sharpness e.
inline std::vector<CIKernelInput> angledScreenInputs(const CIKernelFrame& frame, float a, float b, float c, float d,
                                                     float e)
{
    return {{"inputCenter", frame.centre(a, b)},
            {"inputWidth", halftoneCellWidth(frame, c)},
            {"inputAngle", halftoneAngle(d)},
            {"inputSharpness", double(e) / 100}};
}
