#pragma once
// The root view of every blend and frame panel: transparent, it draws only
// its object's size-dependence sign, which explains itself when clicked, as
// the effect panels' root does (no blend or frame type is size-dependent, so
// the sign shows only for a type that sets the flag).

#include "effects/stack/TFxBackground.h"

class TOverlayBackground : public TFxBackground {
    Q_OBJECT

public:
    using TFxBackground::TFxBackground;

    void drawRect(CGContext* context) override;
};
