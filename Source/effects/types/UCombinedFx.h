#pragma once
// Effect types that give the picture a finished look in one step, chaining the
// other families' kernels with colour panes, vignettes, grey masks and blended
// drawing. None of them is size-dependent.

#include "effects/stack/UFxGeneric.h"
#include "effects/types/UColorSpecialFx.h"

class TFxInstantColorFilm : public TFxGeneric {
    Q_OBJECT
};

class TFx1970sColorFilm : public TFxGeneric {
    Q_OBJECT
};

// Embossed by s3, then the material turned by s2 shaded over that relief by
// s1. Like the shaded material it keeps the name of the material it applied.
class TFxSculpt : public TFxShadedMaterial {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// Grey with its contrast stretched by s1, then the 1970s colours.
class TFxVogue : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// The infrared grey under a copy blurred by s1, darkening by s2.
class TFxSpongeArt : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// A copy blurred by s1 laid over in overlay mode, by s2.
class TFxColorEnhance : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// The vignette: s1 where it starts, s2 its ramp, s3 its strength.
class TFxVignette : public TFxGeneric {
    Q_OBJECT
};

class TFxFilmGrain : public TFxGeneric {
    Q_OBJECT
};

// A dot-screened copy laid over the brightened picture, by s1.
class TFxTexture : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// Colours boosted by s5, blurred by s4 but for a sharp band: s1 its turn, s2
// its height (from the top), s3 its width.
class TFxTiltShift : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// Blurred by s1 but for a sharp oval at (s4, s5 from the top): s2 its sharp
// core, s3 its size.
class TFxLensBaby : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// Zoom-blurred by s1 towards (s4, s5 from the top), sharp there as the lens baby.
class TFxRaceZoom : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// An S-curve by s1, colour taken out by s2, sharpened, vignetted; s3 to s5 are not read.
class TFxLomoHolga : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// The hue turned by s1, blurred overlays, a blue tint by s2, the shadows of the
// picture by s3, all inverted.
class TFxThermal : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// A graded copy (vignette s1, film grain with useGrain) blurred towards the
// edges (the oval s2 wide, s3 its shape) under letterbox bars of s4 percent of
// a third of the height. The check box "useGrain" sets useGrain.
class TFxMovie : public TFxGeneric {
    Q_OBJECT
    Q_PROPERTY(bool useGrain MEMBER useGrain NOTIFY useGrainChanged)

public:
    // The row's defaults and no grain.
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;
    // The values of the base class and the grain switch under "useGrain".
    void encodeAllValues(KeyedCoder& coder) const override;
    void decodeAllValues(const KeyedCoder& coder) override;

    bool useGrain = false;

signals:
    void useGrainChanged();

protected:
    void viewDidLoad() override;
};
