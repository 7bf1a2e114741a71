#pragma once
// A view's graphics context for one paint event: a working bitmap the size of
// the widget, y up in points (device pixels scaled in), shown on the widget
// when the object ends. Make one at the top of paintEvent.

#include "platform/quartz/CGContext.h"

class QWidget;

class NSGraphicsContext {
public:
    explicit NSGraphicsContext(QWidget* view);
    ~NSGraphicsContext();
    NSGraphicsContext(const NSGraphicsContext&) = delete;
    NSGraphicsContext& operator=(const NSGraphicsContext&) = delete;

    // Nil for a view of no size.
    CGContext* graphicsPort() const { return context_; }

private:
    QWidget* view_;
    CGContextRef context_;
    qreal ratio_ = 1;
};
