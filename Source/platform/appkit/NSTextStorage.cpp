/*
 * Holds rich text in a QTextDocument and keeps it within a character bound. Text set through
 * setAttributedString() is cut in a scratch document before it reaches this one, while text that
 * grew by other edits is cut in place by cutToBound(). Drawing uses the document's own layout
 * under a given clip.
 */
#include "platform/appkit/NSTextStorage.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>

NSTextStorage::NSTextStorage(QObject* parent) : QTextDocument(parent)
{
    setDocumentMargin(0);
    setDefaultFont(QFont(QStringLiteral("Helvetica"), 12));
}

void NSTextStorage::setAttributedString(const NSAttributedString& text)
{
    clear();
    QTextCursor(this).insertFragment(leadingCharacters(text, kMaxCharacters));
}

QTextDocumentFragment NSTextStorage::leadingCharacters(const NSAttributedString& text, int limit)
{
    if (text.string().size() <= limit)
        return text.fragment();
    // A document nobody asked for a layout lays nothing out.
    QTextDocument scratch;
    QTextCursor cursor(&scratch);
    cursor.insertFragment(text.fragment());
    // The cursor keeps this position as its anchor while it moves to the end, so the selection is
    // what lies beyond the limit. A negative limit counts as 0 and removes all the text.
    cursor.setPosition(std::max(limit, 0));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return QTextDocumentFragment(&scratch);
}

// With 15000 characters characterCount() is 15001, which leaves room for 5000; a text over the
// bound gives 0, not a negative number.
int NSTextStorage::room() const { return std::max(0, kMaxCharacters - (characterCount() - 1)); }

NSAttributedString NSTextStorage::attributedString() const
{
    return NSAttributedString::withFragment(QTextDocumentFragment(this));
}

bool NSTextStorage::cutToBound()
{
    // characterCount includes the closing paragraph separator.
    if (characterCount() - 1 <= kMaxCharacters)
        return false;
    QTextCursor cursor(this);
    cursor.setPosition(kMaxCharacters);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

void NSTextStorage::drawInRect(QPainter& painter, const QRectF& clip) const
{
    QAbstractTextDocumentLayout::PaintContext paint;
    paint.clip = clip;
    // Text without a colour of its own takes the palette's text colour, which would otherwise
    // follow the application's theme.
    paint.palette.setColor(QPalette::Text, defaultTextColor());
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    documentLayout()->draw(&painter, paint);
    painter.restore();
}

QVariant NSTextStorage::loadResource(int type, const QUrl&)
{
    // An empty answer would make the image handler read the file by its name.
    if (type == QTextDocument::ImageResource) {
        // One transparent pixel is a valid image, so the handler accepts it and looks no further.
        QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return {};
}
