#pragma once
// The base of every blend object. A blend draws a grey mask into an 8-bit grey
// context (white keeps the picture, black makes it transparent) and may first
// reshape the finished composite in place. The data model holds its blends as
// a list of these, built by UBLENDOBJECTS_INITALLBLENDS.

#include "overlays/TOverlayGeneric.h"

#include <QList>

#include <memory>

class TBlendGeneric : public TOverlayGeneric {
    Q_OBJECT

public:
    // The panel's title label; nothing reads it.
    QPointer<QLabel> blendName;

    // The action of the panel's sliders and controls: posts "blendHasChanged".
    void blendSettingChanged(QObject* sender = nullptr) { settingChanged(sender); }
    // The defaults, then "blendHasChanged".
    void resetblend(QObject* sender = nullptr) { reset(sender); }
    // Draws the mask into the grey context, then postProcess; the base class draws nothing.
    virtual void applyBlendToContext(CGContext* context);
    // Reshapes the composite in the working bitmap; sent only when
    // requiresImageTransformation answers true. Empty in the base class.
    virtual void applyImageTransformationForBlend(CGContext* context);

protected:
    const Side& side() const override;
    void viewDidLoad() override;
};

using TBlendGenericRef = std::shared_ptr<TBlendGeneric>;
using TBlendList = QList<TBlendGenericRef>;

// Loads the blend's panel at once, gives its defaults and points the panel's
// root view back to it under "myMaster".
void UBLENDOBJECTS_LOADBLEND(TBlendGeneric* blend);
// A new list of one loaded object of every blend type, in the list's order.
TBlendList UBLENDOBJECTS_INITALLBLENDS();
