#pragma once
// The effects tool's control panel, titled "F/X Control": an add menu over
// the stack manager, which sits in a vertical scroll area and is never
// shorter than it. The menu lists every effect type of the registry by its
// readable name, one submenu per family, then the preset sets.

#include "document/model/UDataModel.h"
#include "platform/quartz/CGContext.h"

#include <QPointer>
#include <QWidget>

class QMenu;
class QScrollArea;
class QToolButton;
class TFxManager;
class TMyDocument;

class TFxControl : public QWidget {
    Q_OBJECT

public:
    explicit TFxControl(QWidget* parent = nullptr);
    ~TFxControl() override;

    // Stores the document and sets the manager up on the same model (theData
    // is assigned first).
    void setUpShop(TMyDocument* document);
    // A colour panel's choice is not kept; the panel redraws.
    void changeColor();
    // Clicks and gestures on the panel itself do nothing.
    void mouseDown(CGPoint) {}
    void magnifyWithEvent(double) {}
    void rotateWithEvent(double) {}
    void drawRect(CGContext* context);

    TFxManager* manager() const;
    QMenu* addMenu() const;

    TMyDocument* myMaster = nullptr;
    TDataModelRef theData;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The viewport's resizes refit the manager.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillAddMenu();
    // The manager as wide as the scroll area's viewport, its panels laid out again.
    void fitManager();

    QPointer<QToolButton> addButton_;
    QPointer<QMenu> addMenu_;
    QPointer<QScrollArea> scroller_;
    QPointer<TFxManager> manager_;
};
