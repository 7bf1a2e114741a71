#pragma once
// Effect types that turn the picture into a printed screen. The screens' cells
// are measured from the bitmap's width, so every type is size-dependent.

#include "effects/stack/UFxGeneric.h"

// A four-colour halftone: cell width, angle, sharpness, grey component replacement, under colour removal.
class TFxHalftoneCYMK : public TFxGeneric {
    Q_OBJECT
};

// A dot screen: centre, cell width, angle, sharpness.
class TFxDotScreen : public TFxGeneric {
    Q_OBJECT
};

// Concentric circles: centre, ring width, sharpness.
class TFxCircleScreen : public TFxGeneric {
    Q_OBJECT
};

// Hatching: centre, line spacing, angle, sharpness. The sharpness starts as the
// dot screen's, since a screen without sharpness shows only the grey tones.
class TFxHatchScreen : public TFxGeneric {
    Q_OBJECT
};

// Lines: centre, line spacing, angle, sharpness, starting as the hatching does.
class TFxLineScreen : public TFxGeneric {
    Q_OBJECT
};
