#pragma once
// The blend tool's picture view: the finished composite (crop, effects, frame,
// texts when the model uses them, logo and notice) at the view's size,
// reshaped and masked by the current blend, over a grey checkerboard that
// shows where it is transparent. A blend change makes only the transformation
// and the mask again.

#include "overlays/UBlendObjects.h"
#include "tools/overlays/TOverlayListView.h"

#include <QPointer>

class TBlendManager;

// Draws one 16 × 16 tile of the checkerboard behind the blended picture.
void UBLENDVIEW_DRAWMYPATTERN(void* info, CGContext* context);

class TBlendView : public TOverlayListView {
    Q_OBJECT

public:
    // initWithFrame: observes "blendHasChanged".
    explicit TBlendView(QWidget* parent = nullptr);
    ~TBlendView() override;

    // The composite through every stage, then the blend's transformation and mask.
    void recalcFromScratch() override;
    // The transformation (for the blends that reshape) and the mask again,
    // from theCGPreRendered; the full rebuild while there is none.
    void blendHasChanged();
    // The undoable switch "Set Blend".
    void setFromBlend(UInt32 oldIndex, UInt32 newIndex) { setFromTo(oldIndex, newIndex); }
    // The selection control's action.
    void switchBlend(QObject* sender = nullptr);
    void drawRect(CGContext* context) override;

    QPointer<TBlendManager> theBlendManager;
    CGImageRef theCGPreRendered;
    CGImageRef theCGRendered;
    CGImageRef theCGMasked;
    UInt32& lastBlend = lastIndex;

protected:
    std::vector<CGImageRef*> cachedPictures() override { return {&theCGPreRendered, &theCGRendered, &theCGMasked}; }
    CGImageRef shownPicture() const override { return theCGMasked; }
    CGImageRef fittedPicture() const override { return theCGRendered; }
    QList<TOverlayGeneric*> objects() const override;
    void replaceInManager(UInt32 oldIndex, UInt32 newIndex) override;
    void objectHasChanged() override { blendHasChanged(); }

private:
    TBlendGeneric* currentBlend() const { return static_cast<TBlendGeneric*>(currentObject()); }
    // theCGMasked from theCGRendered and the current blend's mask; the
    // composite unmasked when the list has no blend at the index.
    void maskRendered();
};
