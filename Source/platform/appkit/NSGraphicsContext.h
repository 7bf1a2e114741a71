#pragma once
// A view's graphics context for one paint event, y up in points (device pixels
// scaled in). Make one at the top of paintEvent.
//
// Where the widget paints into an image of the working layout (the window's
// backing store, an image given to QWidget::render), the context draws straight
// into the widget's part of it, clipped to the region being painted: no bitmap
// of the view's size is made or copied per paint. Elsewhere (a printer, a GL
// surface) it draws into a bitmap of its own, shown on the widget when the
// object ends. Either way drawing composites over what is already there.

#include "platform/quartz/CGContext.h"

#include <QRegion>

class QWidget;

class NSGraphicsContext {
public:
    explicit NSGraphicsContext(QWidget* view);
    ~NSGraphicsContext();
    NSGraphicsContext(const NSGraphicsContext&) = delete;
    NSGraphicsContext& operator=(const NSGraphicsContext&) = delete;

    // Nil for a view of no size.
    CGContext* graphicsPort() const { return context_; }
    // The device pixels per point the context draws at.
    qreal backingScaleFactor() const { return ratio_; }
    // The pixels of the context's bitmap this paint may change.
    const QRegion& deviceRegion() const { return region_; }

private:
    bool drawStraightIntoDevice();

    QWidget* view_;
    CGContextRef context_;
    qreal ratio_ = 1;
    QRegion region_;
    bool ownBitmap_ = false;
};
