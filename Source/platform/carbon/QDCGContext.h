#pragma once
// A Quartz context begun on a graphics port: it draws straight into the port's
// pixels, y up, with (0, 0) the port's bottom-left corner. The port's pixels
// stay opaque xRGB; what the context paints over them keeps the port's memory
// layout.

#include "platform/carbon/Quickdraw.h"
#include "platform/quartz/CGContext.h"

// paramErr (and no context) for a nil port or one without pixels.
OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef& context);
// Flushes and releases the context.
OSStatus QDEndCGContext(CGrafPtr port, CGContextRef& context);

// A context begun on the port for the lifetime of the object; nil when it cannot be.
class QDPortContext {
public:
    explicit QDPortContext(CGrafPtr port) : port_(port) { QDBeginCGContext(port_, context_); }
    ~QDPortContext() { QDEndCGContext(port_, context_); }
    QDPortContext(const QDPortContext&) = delete;
    QDPortContext& operator=(const QDPortContext&) = delete;
    CGContext* get() const { return context_; }

private:
    CGrafPtr port_;
    CGContextRef context_;
};
