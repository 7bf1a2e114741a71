#pragma once
// Cocoa's point, size and rectangle: the layout of the Quartz ones, kept as
// their own types so that conversions stay visible.

#include "platform/quartz/CGGeometry.h"

struct NSPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    friend bool operator==(const NSPoint&, const NSPoint&) = default;
};

struct NSSize {
    CGFloat width = 0;
    CGFloat height = 0;
    friend bool operator==(const NSSize&, const NSSize&) = default;
};

struct NSRect {
    NSPoint origin;
    NSSize size;
    friend bool operator==(const NSRect&, const NSRect&) = default;
};

inline NSPoint NSMakePoint(CGFloat x, CGFloat y) { return {x, y}; }
inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }
