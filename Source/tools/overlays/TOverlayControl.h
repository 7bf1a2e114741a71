#pragma once
// The base of the overlay tools' panels: the document and model, clicks and
// pinches swallowed, and the panel's title in white at half opacity along its
// bottom edge. An opaque panel fills its bounds with black first; the text
// panel is not opaque and lets its window show through.

#include "document/model/UDataModel.h"
#include "platform/quartz/CGContext.h"

#include <QString>
#include <QWidget>

class TMyDocument;

class TOverlayControl : public QWidget {
    Q_OBJECT

public:
    TOverlayControl(const QString& title, bool opaque, QWidget* parent = nullptr);

    virtual void setUpShop(TMyDocument* document);
    // A colour panel's choice is not kept; the panel redraws.
    void changeColor(QObject* sender = nullptr);
    // A click in panel coordinates, and the gestures: all ignored.
    void mouseDown(CGPoint) {}
    void magnifyWithEvent(double) {}
    void rotateWithEvent(double) {}
    virtual void drawRect(CGContext* context);

    const QString& title() const { return title_; }
    bool isOpaque() const { return opaque_; }

    TMyDocument* myMaster = nullptr;
    TDataModelRef theData;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString title_;
    bool opaque_;
};
