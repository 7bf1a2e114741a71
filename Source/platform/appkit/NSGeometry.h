#pragma once
// Cocoa's rectangle, point and size: the Quartz types, as on 64-bit Cocoa.

#include "platform/quartz/CGGeometry.h"

using NSRect = CGRect;
using NSPoint = CGPoint;
using NSSize = CGSize;

inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRectMake(x, y, w, h); }
