#include "platform/appkit/NSGraphicsContext.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

NSGraphicsContext::NSGraphicsContext(QWidget* view) : view_(view), ratio_(view->devicePixelRatioF())
{
    const auto w = std::size_t(std::ceil(view->width() * ratio_));
    const auto h = std::size_t(std::ceil(view->height() * ratio_));
    if (w == 0 || h == 0)
        return;
    context_ = CGBitmapContextCreate(nullptr, w, h, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                     kCGImageAlphaPremultipliedFirst);
    CGContextScaleCTM(context_, ratio_, ratio_);
}

NSGraphicsContext::~NSGraphicsContext()
{
    if (!context_)
        return;
    QImage& image = *CGBitmapContextGetQImage(context_);
    image.setDevicePixelRatio(ratio_);
    QPainter painter(view_);
    painter.drawImage(0, 0, image);
}
