#pragma once
// Effect types that recolour boldly: one colour kept in grey, washes, gain and
// offset, two-colour mappings, inversion, monochrome, posterising, sepia,
// channel shifts, the tonal kernels, a shaded-material relief, an embossing
// height field and a skin-tone correction.

#include "effects/stack/UFxGeneric.h"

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

public:
    void applyFxToContext(CGContext* context) override;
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

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxMonochrome : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxPosterize : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxSepia : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxShiftChannel : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxShiftColor : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxRelight : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxBrtMagnify : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxColorMagnify : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxBrtPoint : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxColorPoint : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxEmboss : public TFxGeneric {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

class TFxSkinTone : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};
