#include "platform/appkit/NSStringDrawing.h"

#include "platform/appkit/NSTextStorage.h"

#include <QPainter>

void NSAttributedStringDrawInContext(const NSAttributedString& text, CGContext* context, CGFloat width, CGFloat height,
                                     CGFloat sx, CGFloat sy)
{
    if (!context || !(width > 0) || !(height > 0) || !(sx > 0) || !(sy > 0))
        return;
    NSTextStorage layout;
    layout.setAttributedString(text);
    layout.setContainerWidth(width);

    // The layout runs downward like the image's rows, so it is painted in pixel space.
    QPainter painter(&context->image());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(sx, sy);
    layout.drawInRect(painter, QRectF(0, 0, width, height));
}
