#pragma once
// The batch placeholder's panel: black, titled "Factory Control".

#include "tools/overlays/TOverlayControl.h"

class TBatchControl : public TOverlayControl {
    Q_OBJECT

public:
    explicit TBatchControl(QWidget* parent = nullptr) : TOverlayControl(QStringLiteral("Factory Control"), true, parent)
    {}
};
