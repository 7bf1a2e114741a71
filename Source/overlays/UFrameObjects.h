#pragma once
// The base of every frame object. A frame draws its border rings into a
// cleared, transparent layer of the picture's size, which its caller lays over
// the picture. The data model holds its frames as a list of these, built by
// UFRAMEOBJECTS_INITALLFRAMES.

#include "overlays/TOverlayGeneric.h"

#include <QList>

#include <memory>

class TFrameGeneric : public TOverlayGeneric {
    Q_OBJECT

public:
    // The panel's title label; nothing reads it.
    QPointer<QLabel> frameName;

    // The action of the panel's sliders and controls: posts "fameHasChanged".
    void frameSettingChanged(QObject* sender = nullptr) { settingChanged(sender); }
    // The defaults, then "fameHasChanged".
    void resetFrame(QObject* sender = nullptr) { reset(sender); }
    // Draws the border into the layer, then postProcess; the base class draws nothing.
    virtual void applyFrameToContext(CGContext* context);
    // Empty: no frame type reshapes the picture.
    virtual void applyImageTransformationForFrame(CGContext* context);

protected:
    const Side& side() const override;
    void viewDidLoad() override;
};

using TFrameGenericRef = std::shared_ptr<TFrameGeneric>;
using TFrameList = QList<TFrameGenericRef>;

// Loads the frame's panel at once, gives its defaults and points the panel's
// root view back to it under "myMaster".
void UFRAMEOBJECTS_LOADFRAME(TFrameGeneric* frame);
// A new list of one loaded object of every frame type, in the list's order.
TFrameList UFRAMEOBJECTS_INITALLFRAMES();

// The frame types, in the frame list's order. Each draws its rings from the
// outer edge inwards, in units of the layer's diagonal over its divisor, and
// reads only the red, green and blue of its colours: a ring is always opaque.

// Draws nothing, and leaves the layer as it was.
class TFrameNone : public TFrameGeneric {
    Q_OBJECT

public:
    void applyFrameToContext(CGContext* context) override;
};

// One ring of s1 % of D / 10 in color1.
class TFrameSimpleOneColor : public TFrameGeneric {
    Q_OBJECT

public:
    void applyFrameToContext(CGContext* context) override;
};

// Rings of s1, s2 and s3 % of D / 30: color1, clear, color1.
class TFrameStylishOneColor : public TFrameGeneric {
    Q_OBJECT

public:
    void applyFrameToContext(CGContext* context) override;
};

// Rings of s1 and s2 % of D / 20: color1, color2; s3 is not used.
class TFrameSimpleTwoColor : public TFrameGeneric {
    Q_OBJECT

public:
    void applyFrameToContext(CGContext* context) override;
};

// Rings of s1, s2 and s3 % of D / 30: color1, color2, color1.
class TFrameStylishTwoColor : public TFrameGeneric {
    Q_OBJECT

public:
    void applyFrameToContext(CGContext* context) override;
};
