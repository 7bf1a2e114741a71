#pragma once
// Effect types that bend the picture geometrically, each over one of the
// Core Image kernels. Centres are s1, s2 percent of the sides; the length
// scale of the kernels follows the bitmap's width.

#include "effects/stack/UFxGeneric.h"
#include "platform/quartz/CGImage.h"

#include <QPointer>

class NSImageView;

class TFxBend : public TFxGeneric {
    Q_OBJECT
};

class TFxBump : public TFxGeneric {
    Q_OBJECT
};

// The hole shows color1.
class TFxHole : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxLinearBump : public TFxGeneric {
    Q_OBJECT
};

class TFxPinch : public TFxGeneric {
    Q_OBJECT
};

class TFxSplash : public TFxGeneric {
    Q_OBJECT
};

class TFxTwirl : public TFxGeneric {
    Q_OBJECT
};

class TFxVortex : public TFxGeneric {
    Q_OBJECT
};

class TFxKaleidoscope : public TFxGeneric {
    Q_OBJECT
};

class TFxOpArt : public TFxGeneric {
    Q_OBJECT
};

// Shifts the picture by a grey displacement map: the image its well shows,
// stretched over the bitmap or, with tilize, repeated at its own size from the
// lower-left corner. Only s1 reaches the result. A dropped image becomes the
// effect's own map (theMap), which is what it archives; the well shows theMap
// after a reset or decoding.
class TFxDisplace : public TFxGeneric {
    Q_OBJECT
    Q_PROPERTY(bool tilize MEMBER tilize NOTIFY tilizeChanged)

public:
    // A fresh copy of the default map, not tiled.
    void setDefaultValues() override;
    // Leaves the bitmap as it is when there is no map.
    void applyFxToContext(CGContext* context) override;
    // The values, then "tilize" and the map as PNG data under "theMap".
    void encodeAllValues(KeyedCoder& coder) const override;
    // A map that cannot be read leaves the effect without one.
    void decodeAllValues(const KeyedCoder& coder) override;

    // The map turned grey at the bitmap's size: stretched, or tiled with tilize.
    CGImageRef createGreyMap(const CGImageRef& map, CGRect rect) const;

    QPointer<NSImageView> theImageWell;
    CGImageRef theMap;
    bool tilize = false;

signals:
    void tilizeChanged();

protected:
    void viewDidLoad() override;
};

// The tile pattern of the displace effect: the image the callback draws (set by
// every tiled apply and left in place) and the tile's scale (always 1).
extern CGImageRef U_UDISTORTFX_LGTHEPATTERNIMAGE;
extern float U_UDISTORTFX_LGSCALEFACTOR;
// Draws the pattern image at its pixel size times the scale; info is not read.
void UDISTORTFX_DRAWMYPATTERN(void* info, CGContext* context);
