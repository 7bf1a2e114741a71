#pragma once
// A size brought down to a largest side, the other side in proportion.

#include <cmath>

// The longer side becomes maximum, the other follows in proportion (truncated).
inline void scaleToLargestSide(long long& w, long long& h, long long maximum)
{
    if (w > h) {
        h = (long long)std::trunc(double(h) * double(maximum) / double(w));
        w = maximum;
    } else {
        w = (long long)std::trunc(double(w) * double(maximum) / double(h));
        h = maximum;
    }
}
