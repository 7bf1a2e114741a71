#pragma once
// The blend tool's control panel, "Blend Control": the selection of the
// blends by name above the stack of their panels.

#include "tools/overlays/TBlendManager.h"
#include "tools/overlays/TOverlayToolControl.h"

class TBlendControl : public TOverlayToolControl {
    Q_OBJECT

public:
    explicit TBlendControl(QWidget* parent = nullptr) : TBlendControl(new TBlendManager, parent) {}

    QPointer<TBlendManager> theBlendManager;

private:
    TBlendControl(TBlendManager* manager, QWidget* parent)
        : TOverlayToolControl(QStringLiteral("Blend Control"), manager, "currentBlend", parent),
          theBlendManager(manager)
    {}
};
