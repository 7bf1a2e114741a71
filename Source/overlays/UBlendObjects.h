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

// The blend types, in the blend list's order. Each draws its mask over the
// whole grey context; the perspective and the page curl first reshape the
// composite in the working bitmap the same way.

// The whole mask white: the picture stays opaque.
class TBlendOpaque : public TBlendGeneric {
    Q_OBJECT

public:
    void applyBlendToContext(CGContext* context) override;
};

// The whole mask grey 1 − s1 / 100: s1 is the picture's transparency in percent.
class TBlendFixedAlpha : public TBlendGeneric {
    Q_OBJECT

public:
    void applyBlendToContext(CGContext* context) override;
};

// A linear ramp from grey s1 to s2 % over s3 % of the diagonal, centred on
// (s4, s5) % and turned s6 % of a full turn.
class TBlendDirectional : public TBlendGeneric {
    Q_OBJECT

public:
    void applyBlendToContext(CGContext* context) override;
};

// The same ramp there and back (s1, s2, s1): a band across the picture.
class TBlendDualDirectional : public TBlendGeneric {
    Q_OBJECT

public:
    void applyBlendToContext(CGContext* context) override;
};

// A radial ramp from grey s1 inside to s2 outside, stretched into an oval by s7.
class TBlendOvalGradient : public TBlendGeneric {
    Q_OBJECT

public:
    void applyBlendToContext(CGContext* context) override;
};

// The picture and a white mask projected onto a quadrilateral, black outside:
// s1, s2 the widths of the top and bottom edges, s3, s4 the heights of the left
// and right edges (percent of the picture's), s5 shifts the top edge right and
// the bottom one left, s6 lifts the left edge and lowers the right one (50: none).
class TBlendPerspectiveProject : public TBlendGeneric {
    Q_OBJECT

public:
    void applyBlendToContext(CGContext* context) override;
    bool requiresImageTransformation() const override { return true; }
    void applyImageTransformationForBlend(CGContext* context) override;
};

// The picture curling away as a page over white, its back washed with color1
// at s4 % opacity; the mask is black where the page has uncovered the
// background. s1 the time in percent, s2 the direction (0 … 100 for −π … π),
// s3 the radius in percent of the diagonal.
class TBlendPageCurl : public TBlendGeneric {
    Q_OBJECT

public:
    void applyBlendToContext(CGContext* context) override;
    bool requiresImageTransformation() const override { return true; }
    void applyImageTransformationForBlend(CGContext* context) override;
};

// Four border strips of grey 1 − s2 / 100 in a white mask, their width set by s1.
class TBlendInvisibleFrame : public TBlendGeneric {
    Q_OBJECT

public:
    void applyBlendToContext(CGContext* context) override;
};
