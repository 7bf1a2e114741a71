#pragma once
// The text tool's view: the crop at the size it is shown, with effects and
// frame, and three editable text boxes over it (lower, middle and upper
// third). The boxes lay their text out in the crop's pixels, as the export's
// text stage does, scaled to the view along x and y. An edit reaches the
// model when editing ends; it records no undo step and redraws nothing.
//
// Box k (0 lower, 1 middle, 2 upper) pairs its box, text view, model text and
// model opacity of the same name.

#include "platform/foundation/NSGeometry.h"
#include "tools/overlays/TOverlayView.h"
#include "tools/overlays/TTextBox.h"

#include <array>

struct TextBoxLayout;

class TTxtView : public TOverlayView {
    Q_OBJECT

public:
    explicit TTxtView(QWidget* parent = nullptr);

    // Keeps the document and turns dropping into the boxes off.
    void setUpShop(TMyDocument* document) override;
    // Lays the boxes over the picture, or over the bounds without one.
    void positionAndSizeAllTextBoxes();
    // Rebuilds the pictures and the boxes from the model.
    void recalcFromScratch() override;
    // Draws theCGRendered again from theCGCropped.
    void render() override;

    void textDidBeginEditing(QObject*) {}
    void textDidChange(QObject*) {}
    // Stores the text of the box whose text view ended editing; any other
    // object changes nothing.
    void textDidEndEditing(QObject* object);
    // The text views take the model's opacities.
    void alphaChanged(QObject* sender = nullptr);

    TTextBox* const lower;
    TTextBox* const middle;
    TTextBox* const upper;
    TRichTextView* const lowerText;
    TRichTextView* const middleText;
    TRichTextView* const upperText;
    // The crop at the size shown, with effects and frame; what the target fits.
    CGImageRef theCGCropped;
    // What drawRect shows.
    CGImageRef theCGRendered;
    // The bounds at the last layout of the boxes.
    NSRect lastBounds{};

protected:
    std::vector<CGImageRef*> cachedPictures() override { return {&theCGCropped, &theCGRendered}; }
    CGImageRef shownPicture() const override { return theCGRendered; }
    CGImageRef fittedPicture() const override { return theCGCropped; }
    QString emptyHint() const override { return QStringLiteral("NO Drop Here"); }
    // Lays the boxes out again when the bounds changed since the last layout.
    void drawOverlay(CGContext* context, CGRect target) override;

private:
    std::array<TTextBox*, 3> boxes() const { return {lower, middle, upper}; }
    CGRect bounds() const;
    // The layout over the picture; unscaled over the bounds (inset when
    // rebuilding) without a picture or a crop of at least a pixel.
    TextBoxLayout boxLayout(bool inset) const;
    // Frames, scales and content areas; with fill, the model's texts and opacities.
    void placeBoxes(const TextBoxLayout& layout, bool fill);
    // The picture drawn at the target's size, with the stages the model's
    // effects and frame.
    CGImageRef shownAtTargetSize(const CGImageRef& picture, bool withStages) const;
};
