/*
 * Edits rich text inside a scaled, transparent graphics view. TRichTextView holds the text,
 * reports focus and changes as signals and bounds what a paste adds; TTextBox owns the scene
 * around it and turns a y-up frame into widget geometry. The scale is kept as the box's unit
 * square, and applyScale copies it into the Qt transform after each change.
 */
#include "tools/overlays/TTextBox.h"

#include "platform/appkit/NSView.h"
#include "toolkit/COCommonprocs.h"

#include <QClipboard>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <cmath>

TRichTextView::TRichTextView() : storage_(new NSTextStorage(this))
{
    setDocument(storage_);
    setDefaultTextColor(NSTextStorage::defaultTextColor());
    setTextInteractionFlags(Qt::TextEditorInteraction);
    // A paste beyond the bound is cut once the edit that made it is over.
    connect(storage_, &QTextDocument::contentsChanged, this, [this] { emit textDidChange(this); });
    // A direct connection would cut the document from inside its own change signal.
    connect(
        storage_, &QTextDocument::contentsChanged, this, [this] { storage_->cutToBound(); }, Qt::QueuedConnection);
}

void TRichTextView::focusInEvent(QFocusEvent* event)
{
    // The base class runs first, so listeners find the item already in its focused state.
    QGraphicsTextItem::focusInEvent(event);
    emit textDidBeginEditing(this);
}

void TRichTextView::focusOutEvent(QFocusEvent* event)
{
    QGraphicsTextItem::focusOutEvent(event);
    emit textDidEndEditing(this);
}

void TRichTextView::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    // The storage, as the parser's resource provider, loads nothing the text names.
    const QTextDocumentFragment pasted = data->hasHtml() ? QTextDocumentFragment::fromHtml(data->html(), storage_)
                                                         : QTextDocumentFragment::fromPlainText(data->text());
    QTextCursor cursor = textCursor();
    // The paste replaces the selection, so the selected characters count as room: with room for 5
    // and 3 selected, up to 8 are taken.
    const int room = storage_->room() + (cursor.selectionEnd() - cursor.selectionStart());
    cursor.insertFragment(NSTextStorage::leadingCharacters(NSAttributedString::withFragment(pasted), room));
    setTextCursor(cursor);
}

void TRichTextView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
}

void TRichTextView::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) { event->accept(); }

void TRichTextView::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QGraphicsTextItem::mousePressEvent(event);
}

TTextBox::TTextBox(QWidget* superview) : QGraphicsView(superview), text_(new TRichTextView)
{
    scene_.addItem(text_);
    setScene(&scene_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scene brush, the view and its viewport can each paint a background, so all of them are
    // turned off.
    setBackgroundBrush(Qt::NoBrush);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

void TTextBox::setFrame(CGRect frame)
{
    frame_ = frame;
    const int superHeight = parentWidget() ? parentWidget()->height() : 0;
    // Edges rounded on their own, so that boxes stacked edge to edge stay so.
    const int left = int(std::lround(frame.origin.x));
    // Rounding the width alone could open a gap. A box from 10.4 with width 20.4 ends at 30.8, so
    // it spans 10 to 31, and a neighbour starting at 30.8 begins at 31 too.
    const int right = int(std::lround(frame.origin.x + frame.size.width));
    // With a superview 300 high, a frame at y 20 and 50 high gets top 230 and bottom 280. The
    // result depends on the superview's height, so a change of that height calls for setFrame
    // again.
    const int top = int(std::lround(superHeight - (frame.origin.y + frame.size.height)));
    const int bottom = int(std::lround(superHeight - frame.origin.y));
    setGeometry(left, top, right - left, bottom - top);
}

void TTextBox::resetScale()
{
    COCOMMONPROCS_RESETVIEWSCALE(this);
    applyScale();
}

void TTextBox::scaleUnitSquareToSize(NSSize size)
{
    // This builds on the scale already there; a caller that wants an absolute scale calls
    // resetScale first.
    NSViewScaleUnitSquareToSize(this, size);
    applyScale();
}

NSSize TTextBox::unitSquare() const { return NSViewUnitSquareSize(this); }

void TTextBox::applyScale()
{
    const NSSize unit = unitSquare();
    // setTransform replaces the former matrix, so repeated calls do not add up.
    setTransform(QTransform::fromScale(unit.width, unit.height));
}

void TTextBox::setContentFrame(CGRect content)
{
    content_ = content;
    setSceneRect(content.origin.x, content.origin.y, content.size.width, content.size.height);
    // The wrap width is in box units, before the transform, so scaling the box does not move the
    // line breaks.
    text_->setTextWidth(content.size.width);
}

void TTextBox::unregisterDraggedTypes()
{
    setAcceptDrops(false);
    // The viewport is a widget with a drop flag of its own.
    viewport()->setAcceptDrops(false);
}
