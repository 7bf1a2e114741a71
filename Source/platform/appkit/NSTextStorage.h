#pragma once
// A text view's text storage: rich text laid out as a text view lays it out,
// wrapped at the container's width from the top down with no margins, in
// Helvetica 12 black where the text sets nothing else. The text tool's boxes
// and the export's text stage both lay their text out here, so that it wraps
// at the same places in both.
//
// Rich text comes from the user and the bundled texts only: the storage loads
// no resources (no files, no network; an image the text names shows as
// nothing), and it keeps at most kMaxCharacters characters, cutting the rest.

#include "platform/appkit/NSAttributedString.h"
#include "platform/foundation/NSGeometry.h"

#include <QColor>
#include <QTextDocument>

class QPainter;

class NSTextStorage : public QTextDocument {
    Q_OBJECT

public:
    static constexpr int kMaxCharacters = 20000;
    static QColor defaultTextColor() { return Qt::black; }

    explicit NSTextStorage(QObject* parent = nullptr);

    // Replaces the text; a text beyond the bound is cut.
    void setAttributedString(const NSAttributedString& text);
    // The text's first limit characters, cut before anything lays them out:
    // one long paragraph costs its layout far more than its length.
    static QTextDocumentFragment leadingCharacters(const NSAttributedString& text, int limit);
    // A copy, apart from the storage.
    NSAttributedString attributedString() const;
    // The characters the storage can still take.
    int room() const;
    // Cuts what lies beyond kMaxCharacters; true when it did.
    bool cutToBound();

    // The width the lines wrap at.
    void setContainerWidth(CGFloat width) { setTextWidth(width); }

    // Draws the layout's part within clip (layout units) with the painter as it is.
    void drawInRect(QPainter& painter, const QRectF& clip) const;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
