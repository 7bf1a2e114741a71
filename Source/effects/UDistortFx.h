/*
 * Declares ten distortion effects that differ in kernel, defaults and panel. myNibName() returns
 * the key of the effect's row in fxDistortPanelRows(), setDefaultValues() fills the inherited
 * sliders, and applyFxToContext() draws into the context it is given. A new type also needs a row
 * there and an entry in fxDistortArchiveClasses(), or the tables will not know it.
 */
#pragma once
// Effect types that bend the picture geometrically, each over one of the
// Core Image kernels. Centres are s1, s2 percent of the sides; the length
// scale of the kernels follows the bitmap's width.

#include "effects/UFxGeneric.h"

#include <QPointer>

class NSImageView;

class TFxBend : public TFxGeneric {
    Q_OBJECT

public:
    // The same text is the first field of the Bend panel row, so both have to change together.
    QString myNibName() const override { return QStringLiteral("fxBend"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};

// Takes Scale as its fourth slider where the bend takes Angle; both depend on the bitmap's size.
class TFxBump : public TFxGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxBump"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};

// The hole shows color1.
class TFxHole : public TFxGenericColor {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxHole"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};

// Reads s1 to s5, because it has a Scale and an Angle as well as the radius.
class TFxLinearBump : public TFxGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxLinearBump"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};

class TFxPinch : public TFxGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxPinch"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};

// Reads s1 to s3 alone, with neither a scale nor an angle.
class TFxSplash : public TFxGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxSplash"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};

class TFxTwirl : public TFxGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxTwirl"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};

// Has the same slider labels and defaults as the twirl; the kernel makes the difference.
class TFxVortex : public TFxGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxVortex"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};

class TFxKaleidoscope : public TFxGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxKaleidoscope"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};

// Has no radius: its third slider is labelled Scale and the fourth Angle.
class TFxOpArt : public TFxGeneric {
    Q_OBJECT

public:
    QString myNibName() const override { return QStringLiteral("fxOpArt"); }
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
};
