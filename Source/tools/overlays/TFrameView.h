#pragma once
// The frame tool's picture view: the crop with its effects at the view's size,
// and over it, as a layer of its own, the current frame's border. A frame
// change redraws only the border layer.

#include "overlays/UFrameObjects.h"
#include "tools/overlays/TOverlayListView.h"

#include <QPointer>

class TFrameManager;

class TFrameView : public TOverlayListView {
    Q_OBJECT

public:
    // initWithFrame: observes "fameHasChanged".
    explicit TFrameView(QWidget* parent = nullptr);
    ~TFrameView() override;

    // The crop with its effects, then the border layer; nothing without a picture or a crop.
    void recalcFromScratch() override;
    // The border layer again; the full rebuild while there is no picture yet.
    void frameHasChanged();
    // The undoable switch "Set Frame".
    void setFromFrame(UInt32 oldIndex, UInt32 newIndex) { setFromTo(oldIndex, newIndex); }
    // The selection control's action.
    void switchFrame(QObject* sender = nullptr);

    QPointer<TFrameManager> theFrameManager;
    CGImageRef theCGRendered;
    UInt32& lastFrame = lastIndex;
    CGImageRef theCGFrame;

protected:
    std::vector<CGImageRef*> cachedPictures() override { return {&theCGRendered, &theCGFrame}; }
    CGImageRef shownPicture() const override { return theCGRendered; }
    void drawOverlay(CGContext* context, CGRect target) override;
    QList<TOverlayGeneric*> objects() const override;
    void replaceInManager(UInt32 oldIndex, UInt32 newIndex) override;
    void objectHasChanged() override { frameHasChanged(); }

private:
    // The current frame's border on a cleared layer of the rendered picture's size.
    void drawBorderLayer();
};
