/*
 * Defines the index type and a range of start and length, zero by default, compared by value.
 */
#pragma once
// Core Foundation's base value types.

#include <cstdint>

using CFIndex = long;

struct CFRange {
    CFIndex location = 0;
    CFIndex length = 0;
    friend bool operator==(const CFRange&, const CFRange&) = default;
};

inline CFRange CFRangeMake(CFIndex location, CFIndex length) { return {location, length}; }
