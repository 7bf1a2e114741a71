// Painting of the crop view: the display picture in T and the crop's outline.
#include "document/TCropView.h"

#include <QPainter>

namespace {

QRectF widgetRect(CGRect r, int viewHeight)
{
    return QRectF(r.origin.x, viewHeight - r.origin.y - r.size.height, r.size.width, r.size.height);
}

} // namespace

void TCropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!hasPicture() || !theCGRendered)
        return;
    if (liveResize)
        scaleCropRect();
    painter.drawImage(widgetRect(getTargetBounds(), height()), theCGRendered->qimage());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.75));
    painter.drawRect(widgetRect(theCropRect, height()));
}
