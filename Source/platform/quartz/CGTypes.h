#pragma once
// The quartz names a header needs only to pass a context along; sources that
// draw include CGContext.h, which brings in QPainter and the rest.

#include "platform/quartz/CGGeometry.h"

class CGContext;
class CGContextRef;
