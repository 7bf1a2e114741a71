#pragma once
// The root view of every effect panel: white lines along its top and bottom
// edges and, for a size-dependent effect, a warning sign that explains itself
// when clicked. It fades in through its own opacity animation; the stack
// manager reads animationIsRunning to slide a panel that is still arriving.
//
// myMaster is the object whose panel this is, set by key ("myMaster"); the
// sign asks it for "isSizeDependent" by key, so any panel object can carry it.

#include "platform/appkit/NSViewAlphaFade.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"

#include <QPointer>
#include <QWidget>

class TFxBackground : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QObject* myMaster READ master WRITE setMaster)
    Q_PROPERTY(bool animationIsRunning MEMBER animationIsRunning)
    Q_PROPERTY(double alphaValue READ alphaValue WRITE setAlphaValue)

public:
    // initWithFrame: not animating, opaque.
    explicit TFxBackground(QWidget* parent = nullptr);
    ~TFxBackground() override;

    QObject* master() const { return myMaster; }
    void setMaster(QObject* master) { myMaster = master; }

    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha);
    // Fades to the opacity; a fade that runs to its end calls animationDidStop(true).
    void animateAlphaValue(double alpha);
    // A finished fade ends animationIsRunning; an interrupted one changes nothing.
    void animationDidStop(bool finished);

    virtual void drawRect(CGContext* context);
    // Panel coordinates, y up from the bottom edge.
    void mouseDown(CGPoint point);

    bool masterIsSizeDependent() const;
    // Where the sign sits: 20 × 20, centred across, 6 points above the bottom.
    CGRect sizeDependenceSignRect() const;
    void drawSizeDependenceSign(CGContext* context) const;

    QPointer<QObject> myMaster;
    bool animationIsRunning = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double alpha_ = 1;
    NSViewAlphaFade fade_;
};
