#pragma once
// The effects tool's picture view: the crop at its output size (theCGCropped),
// drawn once at the size of the target rect (theCGSized), with the document's
// effect list applied (theCGRendered, the picture shown).
//
// recalcFromScratch reads the crop again (a new picture, a turn, a mirror);
// render rebuilds the sized picture for a new view size; an effect change
// ("fxHasChanged" from an effect of this document's list or from a manager of
// this model) re-applies the effects to the sized picture only, before the
// posting call returns. Each of the three holds the model's busy flag while it runs.
//
// While it holds its pictures, the view keeps the effects' band memory from
// one change to the next: a slider step renders bands of the same sizes again,
// and fresh pages cost more than the work of a preview's bands.
//
// When the list holds a size-dependent effect and the picture is shown at
// another size than the export's, a half-size warning sign sits 5 points
// inside its top-right corner and explains itself when clicked.

#include "document/toolview/TPictureToolView.h"
#include "platform/coreimage/CIBandMemory.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"

#include <optional>

class TFxView : public TPictureToolView {
    Q_OBJECT

public:
    // initWithFrame: no pictures; observes "fxHasChanged" while it lives.
    explicit TFxView(QWidget* parent = nullptr);
    ~TFxView() override;

    void recalcFromScratch() override;
    void render() override;
    // Releases the band memory kept too.
    void didSwitchOut() override;
    void fxHasChanged();
    // Whether the notification's object is one of this view's effects or its manager.
    bool isOwnFxChange(QObject* sender) const;

    // A colour panel's choice is not kept; the view redraws.
    void changeColor();

    // View coordinates, y up.
    void mouseDown(CGPoint point) override;
    // The shown picture differs in size from the export and an effect depends on size.
    bool showsSizeWarning() const;
    // The half-size warning sign, 5 points inside the picture's top-right corner.
    CGRect warningSignRect() const;

    CGImageRef theCGCropped;
    CGImageRef theCGSized;
    CGImageRef theCGRendered;

protected:
    std::vector<CGImageRef*> cachedPictures() override { return {&theCGRendered, &theCGSized, &theCGCropped}; }
    CGImageRef shownPicture() const override { return theCGRendered; }
    CGImageRef fittedPicture() const override { return theCGCropped; }
    // The warning sign, under the passe-partout.
    void drawOverlay(CGContext* context, CGRect target) override;

private:
    // The sized and rendered pictures from theCGCropped at the target size.
    void renderSized();
    // theCGSized with the effects applied.
    void applyEffects(CGContextRef context);

    // Started afresh with each new sized picture, so only bands of its size are kept.
    std::optional<CIBandMemoryScope> keptBandMemory_;
};
