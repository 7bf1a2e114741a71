/*
 * Draws the image last given to setImage(), scaled to the widget's current size; a new image
 * schedules a repaint.
 */
#include "platform/appkit/IKImageView.h"

#include <QPainter>

IKImageView::IKImageView(QWidget* parent) : QWidget(parent) {}

void IKImageView::setImage(CGImageRef image, const QVariantMap& imageProperties)
{
    image_ = std::move(image);
    imageProperties_ = imageProperties;
    update();
}

void IKImageView::paintEvent(QPaintEvent*)
{
    if (!image_ || image_->qimage().isNull())
        return;
    const QImage& pixels = image_->qimage();
    // A 400 by 200 image in a 100 by 100 view is drawn 100 by 50, leaving 25 above and below.
    QSize fitted = pixels.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), fitted);
    target.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, pixels);
}
