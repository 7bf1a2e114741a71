#pragma once
// The root view of every frame's panel.

#include "overlays/TOverlayBackground.h"

class TFrameBackground : public TOverlayBackground {
    Q_OBJECT

public:
    using TOverlayBackground::TOverlayBackground;
};
