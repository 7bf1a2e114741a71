#pragma once
// The root view of every blend's panel.

#include "overlays/TOverlayBackground.h"

class TBlendBackground : public TOverlayBackground {
    Q_OBJECT

public:
    using TOverlayBackground::TOverlayBackground;
};
