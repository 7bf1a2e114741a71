#pragma once
// Effect types that recolour boldly: one colour kept in grey, washes, gain and
// offset, two-colour mappings, inversion, monochrome, posterising, sepia,
// channel shifts, the tonal kernels, a shaded-material relief, an embossing
// height field and a skin-tone correction.

#include "effects/stack/UFxGeneric.h"
#include "platform/quartz/CGImage.h"

#include <QPointer>

class QComboBox;
class QVBoxLayout;

class TFxBwPlusOne : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxColoredFilter : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxDarkenBrighten : public TFxGeneric {
    Q_OBJECT
};

class TFxTwoTones : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxHardContrast : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxInvert : public TFxGeneric {
    Q_OBJECT
};

class TFxMonochrome : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxPosterize : public TFxGeneric {
    Q_OBJECT
};

class TFxSepia : public TFxGeneric {
    Q_OBJECT
};

class TFxShiftChannel : public TFxGeneric {
    Q_OBJECT
};

class TFxShiftColor : public TFxGeneric {
    Q_OBJECT
};

class TFxRelight : public TFxGeneric {
    Q_OBJECT
};

class TFxBrtMagnify : public TFxGeneric {
    Q_OBJECT
};

class TFxColorMagnify : public TFxGeneric {
    Q_OBJECT
};

class TFxBrtPoint : public TFxGeneric {
    Q_OBJECT
};

class TFxColorPoint : public TFxGeneric {
    Q_OBJECT
};

// A material image, turned by s2, shaded over the picture's relief by s1. The
// menu "theShader" chooses the material by name; the name last applied is kept
// in chosenMatrial. Without any material the picture stays as it is.
class TFxShadedMaterial : public TFxGeneric {
    Q_OBJECT

public:
    // The row's defaults and the default material selected.
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
    // The values of the base class and the material's name under "material".
    void encodeAllValues(KeyedCoder& coder) const override;
    void decodeAllValues(const KeyedCoder& coder) override;
    // Fills the menu with the materials' names and selects the chosen one.
    void completeInit() override;
    void shaderChanged(QObject* sender = nullptr);
    // The panel's material menu, empty until completeInit fills it.
    static void addMaterialMenu(QVBoxLayout* panel);

    QPointer<QComboBox> theShader;
    QString chosenMatrial;

protected:
    void viewDidLoad() override;
    // The menu's selected title (chosenMatrial while nothing is selected),
    // stored as chosenMatrial; its material, else the default; null for none.
    CGImageRef chooseMaterial();
    // The material drawn into a 512-pixel square turned by turn (slider units)
    // and shaded over the context's relief by depth.
    static void shadeWithMaterial(CGContext* context, const CGImageRef& material, float turn, float depth);

private:
    void selectMaterial(const QString& name);
};

class TFxEmboss : public TFxGeneric {
    Q_OBJECT
};

class TFxSkinTone : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};
