#pragma once
// The logo and notice tool's picture view: the crop with the model's effects,
// frame and (with useText) text boxes, rendered once at the size of the
// target rect; over it the passe-partout, then the model's logo and notice,
// drawn live where the model's stage puts them and each outlined in black.
//
// A left press on the logo (which wins where the two overlap) or the notice
// drags it: what the drag needs is taken at the press, each move stores the
// rect moved by the offset from the press point and held inside the picture,
// and a release after any move records one undo step. The rect is never
// moved along an axis where it is at least as large as the picture.

#include "tools/overlays/TOverlayView.h"

#include <QString>

#include <optional>

class TCopyrightView : public TOverlayView {
    Q_OBJECT

public:
    explicit TCopyrightView(QWidget* parent = nullptr);

    void didSwitchOut() override;
    // The places of the logo and the notice in the view.
    CGRect calcLogoDestRect() const;
    CGRect calcMessageDestRect() const;
    // The sized crop with effects, frame and text boxes at the target's size;
    // no pictures without a model, a picture or a crop. The busy flag is not touched.
    void recalcFromScratch() override;
    void render() override {}
    void drawRect(CGContext* context) override;

    // The drag, in view coordinates: press, moves with the button held, release.
    void mouseDown(CGPoint where) override;
    void mouseDragged(CGPoint where);
    void mouseUp();
    bool isDragging() const { return drag_.has_value(); }

    // Stores the logo or notice rect r within the frame as one undo step,
    // whose undo stores oldRect within oldFrame.
    void pepareUndoForLogoRect(CGRect r, CGRect WithFrame, CGRect oldRect, CGRect oldFrame);
    void PepareUndoForNoticeRect(CGRect r, CGRect WithFrame, CGRect oldRect, CGRect oldFrame);

    // Actions of the panel.
    void alphaChanged(QObject* = nullptr) {}
    void logoChanged(QObject* = nullptr) { update(); }

    CGImageRef theCGCropped;
    CGImageRef theCGRendered;

protected:
    std::vector<CGImageRef*> cachedPictures() override { return {&theCGCropped, &theCGRendered}; }
    CGImageRef shownPicture() const override { return theCGRendered; }
    CGImageRef fittedPicture() const override { return theCGCropped; }
    void drawOverlay(CGContext* context, CGRect target) override;
    bool overlayAbovePassePartout() const override { return true; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Drag {
        bool logo;
        CGPoint start;
        CGRect rect;  // as at the press
        CGRect frame; // the target bounds at the press
        CGRect moved; // as at the last move
        bool hasMoved = false;
    };
    // The fitting search is too slow for every paint: its size is kept per text and width.
    struct FittedNotice {
        QString text;
        CGFloat width = -1;
        double size = 0;
    };

    double fittedNoticeSize(CGFloat width) const;
    void setPosition(bool logo, CGRect r, CGRect frame);
    void recordMove(bool logo, CGRect r, CGRect frame, CGRect oldRect, CGRect oldFrame);

    std::optional<Drag> drag_;
    mutable FittedNotice fitted_;
};
