#pragma once
// The pivot and factor of the magnify and point kernels, from their position
// and strength sliders (0 to 100), in the kernel's own precision.

#include <algorithm>

template <class Real>
struct tonalPivot {
    int level;   // trunc(a / 100 × 255), limited to 0 … 255
    Real factor; // b / 100 × 5 + 1: 1 to 6
};

template <class Real>
tonalPivot<Real> makeTonalPivot(Real a, Real b)
{
    const Real level = a / Real(100) * Real(255);
    return {std::clamp(int(std::clamp(level, Real(-1), Real(256))), 0, 255), b / Real(100) * Real(5) + Real(1)};
}
