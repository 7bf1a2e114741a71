#pragma once
// The view handed to the print operation: one image fitted into the page and
// centred on white.

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"

#include <QWidget>

#include <cstdint>

class TPrintImageObject : public QWidget {
public:
    // frame in points: its size is the view's size.
    explicit TPrintImageObject(CGRect frame, QWidget* parent = nullptr);

    void drawRect(CGContext* context) const;
    CGRect getWorkBounds() const;
    CGRect getTargetBounds() const;

    CGImageRef theImage;
    std::int16_t scaleMe = 0; // non-zero lets the image grow to fill the bounds

protected:
    void paintEvent(QPaintEvent* event) override;
};
