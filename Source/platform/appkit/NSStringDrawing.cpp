#include "platform/appkit/NSStringDrawing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

void NSAttributedStringDrawInContext(const NSAttributedString& text, CGContext* context, CGFloat width,
                                     CGFloat height, CGFloat sx, CGFloat sy)
{
    if (!context || !(width > 0) || !(height > 0) || !(sx > 0) || !(sy > 0))
        return;
    QTextDocument layout;
    layout.setDocumentMargin(0);
    QTextCursor(&layout).insertFragment(text.fragment());
    layout.setTextWidth(width);

    // The layout runs downward like the image's rows, so it is painted in pixel space.
    QPainter painter(&context->image());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(sx, sy);
    const QRectF shown(0, 0, width, height);
    painter.setClipRect(shown);
    QAbstractTextDocumentLayout::PaintContext paint;
    paint.clip = shown;
    layout.documentLayout()->draw(&painter, paint);
}
