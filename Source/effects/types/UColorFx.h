#pragma once
// Effect types that change tone and colour without moving pixels: black and
// white, channel gains, the filter-based adjustments, hue/saturation/lightness
// and the tone curves.

#include "effects/kernels/fxUtils.h"
#include "effects/stack/UFxGeneric.h"
#include "platform/quartz/CGImage.h"

#include <QPointer>

class IKImageView;
class QComboBox;
// The sliders and labels a curve shape starts from.
struct CurveSliders;

// Grey by one of seven conversions (the menu "theFilterMenu", index 0 … 6), mixed in by s1.
class TFxGradualBW : public TFxGeneric {
    Q_OBJECT
    Q_PROPERTY(uint filterNum MEMBER filterNum NOTIFY filterNumChanged)

public:
    // The row's defaults and the first conversion.
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
    // The values of the base class and the conversion under "filter".
    void encodeAllValues(KeyedCoder& coder) const override;
    void decodeAllValues(const KeyedCoder& coder) override;

    QPointer<QComboBox> theFilterMenu;
    UInt32 filterNum = 0;

signals:
    void filterNumChanged();

protected:
    void viewDidLoad() override;
};

class TFxChannelAdjust : public TFxGeneric {
    Q_OBJECT
};

class TFxColorAdjust : public TFxGeneric {
    Q_OBJECT
};

class TFxExposureAdjust : public TFxGeneric {
    Q_OBJECT
};

class TFxGammaAdjust : public TFxGeneric {
    Q_OBJECT
};

class TFxHueAdjust : public TFxGeneric {
    Q_OBJECT
};

class TFxHSL : public TFxGeneric {
    Q_OBJECT
};

class TFxWhitePoint : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxColorSpaceOptimize : public TFxGeneric {
    Q_OBJECT
};

class TFxSinBrt : public TFxGeneric {
    Q_OBJECT
};

class TFxSinColor : public TFxGeneric {
    Q_OBJECT
};

// One of six curve shapes (the menu "theCurveMenu"), drawn in "theCurveView"
// and applied to all three channels.
class TFxColorCurves : public TFxGeneric {
    Q_OBJECT
    Q_PROPERTY(uint curveNum MEMBER curveNum NOTIFY curveNumChanged)

public:
    // The row's defaults and the linear shape with its sliders.
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
    void encodeAllValues(KeyedCoder& coder) const override;
    void decodeAllValues(const KeyedCoder& coder) override;

    // The shape was picked (curveNum holds it): sliders and labels suit it.
    void curveChanged(QObject* sender = nullptr);
    // Redraws the curve picture, then posts the change.
    void fxSettingChanged(QObject* sender = nullptr) override;
    // Shows the curve as soon as the panel is placed.
    void completeInit() override;
    // The table of the current shape and sliders.
    TColorArray currentCurve() const;

    QPointer<IKImageView> theCurveView;
    CGImageRef theCurveImage;
    QPointer<QComboBox> theCurveMenu;
    UInt32 curveNum = 0;

signals:
    void curveNumChanged();

protected:
    void viewDidLoad() override;

private:
    // Sets s1 … s4 and the labels of sliders 1 to 4.
    void applyCurveSliders(const CurveSliders& sliders);
};

class TFxFauxIR : public TFxGeneric {
    Q_OBJECT
};
