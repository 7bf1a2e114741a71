#pragma once
// The batch tool's placeholder view: grey, with the notice that the
// "Factory" will come. It keeps no picture; its target is its work area.
// Every finished fade, in or out, ends with didSwitchIn.

#include "tools/overlays/TOverlayView.h"

class TBatchView : public TOverlayView {
    Q_OBJECT

public:
    explicit TBatchView(QWidget* parent = nullptr);

    void recalcFromScratch() override {}
    void render() override {}
    CGRect getTargetBounds() const override { return getWorkBounds(); }
    void animationDidStop(bool finished) override;
    void drawRect(CGContext* context) override;

protected:
    std::vector<CGImageRef*> cachedPictures() override { return {}; }
    CGImageRef shownPicture() const override { return nullptr; }
};
