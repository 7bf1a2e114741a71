#pragma once
// One of the text tool's boxes: a borderless, transparent scroll view without
// scrollers (TTextBox) around an editable rich-text view (TRichTextView).
// The box's unit square scales its content along x and y apart, so that the
// text is laid out in the export's pixels and shown at the view's size; the
// content area clips what does not fit.
//
// Geometry is y up in the superview's points, as the text tool computes it.

#include "platform/appkit/NSTextStorage.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/quartz/CGGeometry.h"

#include <QGraphicsTextItem>
#include <QGraphicsView>

// The rich-text view. Its storage is laid out like the text stage's; it tells
// when editing begins, changes and ends (it lost the focus), with itself as
// the object.
class TRichTextView : public QGraphicsTextItem {
    Q_OBJECT

public:
    TRichTextView();

    NSTextStorage& textStorage() const { return *storage_; }
    void setAlphaValue(double alpha) { setOpacity(alpha); }
    double alphaValue() const { return opacity(); }
    void unregisterDraggedTypes() { setAcceptDrops(false); }
    // Pastes the clipboard's rich or plain text at the cursor, as much of it
    // as the storage has room for.
    void paste();

signals:
    void textDidBeginEditing(QObject* object);
    void textDidChange(QObject* object);
    void textDidEndEditing(QObject* object);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Pasting goes through paste(): the keys do, and the context menu and the
    // middle button, which would paste without a bound, are not offered.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    NSTextStorage* storage_; // owned as a child
};

class TTextBox : public QGraphicsView {
    Q_OBJECT

public:
    explicit TTextBox(QWidget* superview);

    TRichTextView* documentView() const { return text_; }

    // The frame in the superview, y up.
    void setFrame(CGRect frame);
    CGRect frame() const { return frame_; }
    // One unit of the box is again one point of the window.
    void resetScale();
    // Scales the box's unit square by the size.
    void scaleUnitSquareToSize(NSSize size);
    NSSize unitSquare() const;
    // The area, in box units, that the text is laid out in and shown from.
    void setContentFrame(CGRect content);
    CGRect contentFrame() const { return content_; }
    void unregisterDraggedTypes();

private:
    void applyScale();

    QGraphicsScene scene_;
    TRichTextView* text_; // owned by the scene
    CGRect frame_ = CGRectZero;
    CGRect content_ = CGRectZero;
};
