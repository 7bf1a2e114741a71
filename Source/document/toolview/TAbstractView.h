#pragma once
// The base of every tool view. The document drives its current view through
// these virtuals; the base versions of setUpShop and recalcFromScratch only
// complain, every tool view overrides them.
//
// Geometry is y-up in points, (0, 0) the view's bottom-left corner: convert
// Qt's widget positions with toViewPoint.
//
// Opacity: alphaValue is the view's opacity, set at once with setAlphaValue or
// faded with animateAlphaValue. A fade that runs to its end calls
// animationDidStop(true), which sends didSwitchOut at 0 and didSwitchIn at 1
// and re-enables the tool selector; a fade interrupted by another does nothing.

#include "document/model/UDataModel.h"
#include "platform/appkit/NSViewAlphaFade.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"

#include <QPointer>
#include <QUndoStack>
#include <QWidget>

class TMyDocument;

// The grey behind the tool views' pictures.
inline constexpr CGColor kToolViewGrey{83.0 / 255, 83.0 / 255, 83.0 / 255, 1};

class TAbstractView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double alphaValue READ alphaValue WRITE setAlphaValue)

public:
    explicit TAbstractView(QWidget* parent = nullptr);
    ~TAbstractView() override;

    virtual void willSwitchIn();
    virtual void willSwitchOut();
    virtual void didSwitchIn();
    virtual void didSwitchOut();
    // Called once the window has loaded, with theData already assigned.
    virtual void setUpShop(TMyDocument* document);
    // The model's picture was replaced: rebuild everything derived from it.
    virtual void recalcFromScratch();

    // What every tool view answers beyond the base; the base versions do nothing.
    virtual void render() {}
    virtual void turnLeft() {}
    virtual void turnRight() {}
    virtual void mirrorH(bool h, bool V);
    virtual void dataModelHasChanged() {}
    virtual void doSelectAll() {}
    virtual void nudgeH(SInt16 h, SInt16 V);

    // The bounds inset by 1 point on every side.
    virtual CGRect getWorkBounds() const;
    // The model's picture fitted into the work bounds without enlarging and
    // centred; the zero rect without a picture.
    virtual CGRect getTargetBounds() const;
    // A picture of that pixel size fitted and centred in the work area.
    static CGRect targetBoundsFor(CGSize picture, CGRect work);
    static CGRect workBoundsFor(QSize viewSize);

    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha);
    void animateAlphaValue(double alpha);
    virtual void animationDidStop(bool finished);

    // Gestures, with the platform's values: magnification (0 = unchanged),
    // rotation in degrees counter-clockwise, horizontal swipe delta.
    virtual void magnifyWithEvent(double magnification);
    virtual void rotateWithEvent(double degrees);
    // A positive delta posts "selectPreviousView", a negative one
    // "selectNextView", with this view as the object; 0 posts nothing.
    virtual void swipeWithEvent(double deltaX);

    // The document's undo stack; the views push their steps here.
    QUndoStack* undoManager() const { return undoStack_; }
    void setUndoManager(QUndoStack* stack) { undoStack_ = stack; }

    CGPoint toViewPoint(QPointF widgetPoint) const;
    // What a tool view shows without a picture: the area in grey, the logo
    // faintly in a square about its centre (when there is one) and the hint.
    static void drawEmptyState(CGContext* context, CGRect area, const CGImageRef& logo,
                               const QString& hint = QStringLiteral("Drop Image Here"));

    TMyDocument* myMaster = nullptr;
    TDataModelRef theData;
    // The tool selector, disabled while views fade and enabled again after a fade-in.
    QPointer<QWidget> theViewSelector;

protected:
    bool event(QEvent* event) override;

private:
    double alpha_ = 1;
    QPointer<QUndoStack> undoStack_;
    NSViewAlphaFade fade_;
};
