#pragma once
// The background of the crop tool's panel: black with the title "Crop
// Control". Clicks and pinches on it are swallowed; swipes switch tools like
// a swipe on a tool view, without touching the undo stack.

#include "document/model/UDataModel.h"
#include "platform/quartz/CGContext.h"

#include <QWidget>

class TMyDocument;

class TCropControl : public QWidget {
    Q_OBJECT

public:
    explicit TCropControl(QWidget* parent = nullptr);

    void setUpShop(TMyDocument* document);
    // A colour panel's choice is ignored; the panel redraws.
    void changeColor();
    void mouseDown() {}
    void magnifyWithEvent(double) {}
    void rotateWithEvent(double) {}
    // A positive delta posts "selectPreviousView", a negative one
    // "selectNextView", with the panel as the object.
    void swipeWithEvent(double deltaX);
    void drawRect(CGContext* context);

    TMyDocument* myMaster = nullptr;
    TDataModelRef theData;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
