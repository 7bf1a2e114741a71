/*
 * Gives a paint event a Quartz context by one of two routes. The constructor first tries to lay
 * the context over the pixels of the image the widget paints into; where that is refused it makes
 * a bitmap of the view's size, which the destructor paints onto the widget. Both routes open a
 * QPainter on the view, so the object must be made and destroyed within the paint event, with no
 * other painter active on the view at those moments.
 */
#include "platform/appkit/NSGraphicsContext.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {

// The size in device pixels of a view at a scale.
QSize devicePixels(const QWidget* view, qreal ratio)
{
    // Rounded up so that a partly covered edge pixel is included: 101 points at a scale of 1.5 are
    // 151.5 pixels, hence 152.
    return QSize(int(std::ceil(view->width() * ratio)), int(std::ceil(view->height() * ratio)));
}

// Opaque pixels are laid out alike in both; the working format composites onto either.
bool holdsWorkingPixels(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
}

// Only the region the widget's painter may paint, in points, y up.
void clipToRegion(CGContext* context, const QRegion& region, QPoint origin, qreal ratio, qreal viewHeight)
{
    CGContextBeginPath(context);
    for (const QRect& r : region.translated(-origin)) {
        // Flips y by measuring from the rectangle's bottom edge: in a view 100 points high at
        // scale 2, pixel rows 20 to 60 start at 100 - 60 / 2 = 70 and are 20 points high.
        CGContextAddRect(context, CGRectMake(r.x() / ratio, viewHeight - (r.y() + r.height()) / ratio,
                                             r.width() / ratio, r.height() / ratio));
    }
    CGContextClip(context);
}

} // namespace

NSGraphicsContext::NSGraphicsContext(QWidget* view) : view_(view), ratio_(view->devicePixelRatioF())
{
    if (view->width() <= 0 || view->height() <= 0 || drawStraightIntoDevice())
        return;
    const QSize size = devicePixels(view, ratio_);
    context_ = CGBitmapContextCreate(nullptr, std::size_t(size.width()), std::size_t(size.height()), 8, 0,
                                     CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    CGContextScaleCTM(context_, ratio_, ratio_);
    region_ = QRect(QPoint(), size);
    ownBitmap_ = true;
}

bool NSGraphicsContext::drawStraightIntoDevice()
{
    QPainter painter(view_);
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    QImage& target = *static_cast<QImage*>(device);
    // Logical points to the device's pixels: a scale and a shift by whole pixels.
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.m11();
    const QPoint origin(int(std::lround(toDevice.dx())), int(std::lround(toDevice.dy())));
    const QSize size = devicePixels(view_, ratio);
    // The context knows one positive scale and a corner on a whole pixel, so rotation, shear,
    // unequal scales and fractional shifts are refused. The view must also lie wholly inside the
    // image, because the context addresses all of its pixels from that corner.
    if (!holdsWorkingPixels(target) || toDevice.type() > QTransform::TxScale || ratio <= 0 || toDevice.m22() != ratio
        || origin.x() != toDevice.dx() || origin.y() != toDevice.dy() || !target.rect().contains(QRect(origin, size)))
        return false;
    // Read while the painter is still active; the painter then ends before the context draws into
    // the same pixels.
    const QRegion region = engine->systemClip();
    painter.end();
    // Four bytes to a pixel: with 400 bytes per line, an origin of (10, 5) lies 5 * 400 + 10 * 4 =
    // 2040 bytes in.
    uchar* corner = target.bits() + qsizetype(origin.y()) * target.bytesPerLine() + qsizetype(origin.x()) * 4;
    context_ = CGBitmapContextCreate(corner, std::size_t(size.width()), std::size_t(size.height()), 8,
                                     std::size_t(target.bytesPerLine()), CGColorSpaceCreateDeviceRGB(),
                                     kCGImageAlphaPremultipliedFirst);
    if (!context_)
        return false;
    ratio_ = ratio;
    CGContextScaleCTM(context_, ratio_, ratio_);
    region_ = QRect(QPoint(), size);
    // (QRegion::contains(QRect) only asks whether they overlap.)
    if (!region.isEmpty() && !(QRegion(QRect(origin, size)) - region).isEmpty()) {
        clipToRegion(context_, region, origin, ratio_, view_->height());
        region_ &= region.translated(-origin);
    }
    return true;
}

NSGraphicsContext::~NSGraphicsContext()
{
    if (!context_ || !ownBitmap_)
        return;
    QImage& image = *CGBitmapContextGetQImage(context_);
    // With the ratio set, an image 200 pixels wide at scale 2 covers 100 points of the widget.
    image.setDevicePixelRatio(ratio_);
    QPainter painter(view_);
    painter.drawImage(0, 0, image);
}
