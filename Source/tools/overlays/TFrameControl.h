#pragma once
// The frame tool's control panel, "Frame Control": the selection of the
// frames by name above the stack of their panels.

#include "tools/overlays/TFrameManager.h"
#include "tools/overlays/TOverlayToolControl.h"

class TFrameControl : public TOverlayToolControl {
    Q_OBJECT

public:
    explicit TFrameControl(QWidget* parent = nullptr) : TFrameControl(new TFrameManager, parent) {}

    QPointer<TFrameManager> theFrameManager;

private:
    TFrameControl(TFrameManager* manager, QWidget* parent)
        : TOverlayToolControl(QStringLiteral("Frame Control"), manager, "currentFrame", parent),
          theFrameManager(manager)
    {}
};
