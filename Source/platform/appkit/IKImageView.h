#pragma once
// An image view for panels: shows one image scaled to fit, centred, keeping its
// proportions; empty without an image. Interface files place it by this class name.

#include "platform/quartz/CGImage.h"

#include <QVariantMap>
#include <QWidget>

class IKImageView : public QWidget {
    Q_OBJECT

public:
    explicit IKImageView(QWidget* parent = nullptr);

    // The view shares the image; the properties (orientation and the like) are
    // kept for the caller to read back and do not change the drawing.
    void setImage(CGImageRef image, const QVariantMap& imageProperties);
    const CGImageRef& image() const { return image_; }
    const QVariantMap& imageProperties() const { return imageProperties_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CGImageRef image_;
    QVariantMap imageProperties_;
};
