#pragma once
// Effect types that give the picture a drawn, printed or posterised look.

#include "effects/stack/UFxGeneric.h"

// Comic-book inking and flat colours; no parameters.
class TFxComic : public TFxGeneric {
    Q_OBJECT
};

// Crystal cells: centre across and up, cell radius.
class TFxCrystallize : public TFxGeneric {
    Q_OBJECT
};

// A gloomy softening: radius, intensity.
class TFxDampen : public TFxGeneric {
    Q_OBJECT
};

// Paints edges in color1: threshold, share of the untouched pixel kept.
class TFxEdgeDetect : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// Coloured edges on black: intensity.
class TFxEdgeColor : public TFxGeneric {
    Q_OBJECT
};

// A bloom: radius in pixels, intensity.
class TFxGlow : public TFxGeneric {
    Q_OBJECT
};

// Hexagonal cells: centre across and up, scale.
class TFxHexagons : public TFxGeneric {
    Q_OBJECT
};

// A line overlay: noise, sharpness, edge intensity, threshold, contrast.
class TFxLithograph : public TFxGeneric {
    Q_OBJECT
};

// A pencil drawing: color2 lines on color1 paper; threshold (a tenth of the
// edge detector's), share of the untouched pixel kept.
class TFxPencil : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};

// Brightness printed through black to white: dissolve.
class TFxPhotoPaper : public TFxGeneric {
    Q_OBJECT
};

// Alternating black and white bands: dissolve, brightness offset.
class TFxQuickSilver : public TFxGeneric {
    Q_OBJECT
};

// Alternating black and gold bands: dissolve, brightness offset.
class TFxQuickGold : public TFxGeneric {
    Q_OBJECT
};

// Rainbow bands: dissolve, brightness offset.
class TFxFunky : public TFxGeneric {
    Q_OBJECT
};

// Our own blocks: width and height in tenths of the picture, share of the untouched pixel.
class TFxPixellate : public TFxGeneric {
    Q_OBJECT
};

// The platform's square pixellate: centre across and up, scale.
class TFxCIPixellate : public TFxGeneric {
    Q_OBJECT
};

// Dots: centre across and up, radius.
class TFxPointillize : public TFxGeneric {
    Q_OBJECT
};

// Light strokes of the untouched picture over color1: stroke thickness.
class TFxWoodCut : public TFxGenericColor {
    Q_OBJECT

public:
    void applyFxToContext(CGContext* context) override;
};
