/*
 * Lays three editable text boxes over a picture and carries text and opacity between them and the
 * data model. recalcFromScratch fetches the crop, places and fills the boxes, then draws the
 * effects and the frame into the picture; render only redraws that stored picture at the present
 * target size. drawOverlay moves the boxes when the bounds have changed, and textDidEndEditing
 * brings an edit back into the model.
 */
#include "tools/overlays/TTxtView.h"

#include "document/model/TextBoxLayout.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/COCommonprocs.h"
#include "toolkit/DebugSupport.h"

namespace {

// Box k's text and opacity in the model: lower, middle, upper.
constexpr std::array<NSAttributedString TDataModel::*, 3> kTexts{&TDataModel::lower, &TDataModel::middle,
                                                                 &TDataModel::upper};
// Loops use one k for boxes(), both tables and layout.frames, so a change of order in one has to
// be made in all.
constexpr std::array<float TDataModel::*, 3> kAlphas{&TDataModel::lowerAlpha, &TDataModel::middleAlpha,
                                                     &TDataModel::upperAlpha};

NSRect asNSRect(CGRect r) { return NSMakeRect(r.origin.x, r.origin.y, r.size.width, r.size.height); }

} // namespace

TTxtView::TTxtView(QWidget* parent)
    : TOverlayView(parent), lower(new TTextBox(this)), middle(new TTextBox(this)), upper(new TTextBox(this)),
      lowerText(lower->documentView()), middleText(middle->documentView()), upperText(upper->documentView())
{
    for (TTextBox* box : boxes()) {
        TRichTextView* text = box->documentView();
        connect(text, &TRichTextView::textDidBeginEditing, this, &TTxtView::textDidBeginEditing);
        connect(text, &TRichTextView::textDidChange, this, &TTxtView::textDidChange);
        connect(text, &TRichTextView::textDidEndEditing, this, &TTxtView::textDidEndEditing);
    }
}

void TTxtView::setUpShop(TMyDocument* document)
{
    myMaster = document;
    for (TRichTextView* text : {upperText, middleText, lowerText})
        text->unregisterDraggedTypes();
    for (TTextBox* box : {upper, middle, lower})
        box->unregisterDraggedTypes();
}

CGRect TTxtView::bounds() const { return CGRectMake(0, 0, width(), height()); }

TextBoxLayout TTxtView::boxLayout(bool rebuilding) const
{
    // In a rebuild the rendered picture has been released and the crop alone shows that there is
    // something to lay the boxes over.
    const CGImageRef& picture = rebuilding ? theCGCropped : theCGRendered;
    if (hasPicture() && picture) {
        float wid = 0, hig = 0;
        theData->getCurrentWid(wid, hig);
        if (const auto layout = textBoxesOverPicture(getTargetBounds(), wid, hig))
            return *layout;
    }
    const CGRect b = bounds();
    // Also reached when textBoxesOverPicture gives no layout. In a rebuild the area shrinks by 1
    // on each side: 400 by 300 becomes 398 by 298.
    return textBoxesUnscaled(rebuilding ? CGRectInset(b, 1, 1) : b);
}

void TTxtView::placeBoxes(const TextBoxLayout& layout, bool fill)
{
    for (std::size_t k = 0; k < 3; ++k) {
        TTextBox* box = boxes()[k];
        // Scaling multiplies what is there, so without the reset each placement would add its
        // scale to the last.
        box->resetScale();
        box->setFrame(layout.frames[k]);
        box->scaleUnitSquareToSize(NSSize{layout.scale.width, layout.scale.height});
        box->setContentFrame(layout.content);
        // Only a rebuild fills the boxes. A move after a resize must not, or text still being
        // typed would be replaced by the model's older copy.
        if (fill && theData) {
            box->documentView()->textStorage().setAttributedString(theData.get()->*kTexts[k]);
            box->documentView()->setAlphaValue(theData.get()->*kAlphas[k]);
        }
        box->viewport()->update();
    }
}

void TTxtView::positionAndSizeAllTextBoxes()
{
    lastBounds = asNSRect(bounds());
    placeBoxes(boxLayout(false), false);
}

void TTxtView::recalcFromScratch()
{
    lastBounds = asNSRect(bounds());
    if (!hasPicture())
        placeBoxes(boxLayout(true), true);
    DEBUGSUPPORT_RELEASEIFEXISTS(theCGCropped);
    DEBUGSUPPORT_RELEASEIFEXISTS(theCGRendered);
    if (!hasPicture())
        return;
    // A return added between the two setWorking calls would leave the model marked as working.
    theData->setWorking(true);
    theCGCropped = theData->createCropWithSize();
    if (theCGCropped) {
        // The boxes are placed while the plain crop is still held, since boxLayout tests for it
        // and shownAtTargetSize may return null in its place.
        placeBoxes(boxLayout(true), true);
        theCGCropped = shownAtTargetSize(theCGCropped, true);
        theCGRendered = theCGCropped; // an immutable image serves as both
    }
    theData->setWorking(false);
}

CGImageRef TTxtView::shownAtTargetSize(const CGImageRef& picture, bool withStages) const
{
    const CGRect target = getTargetBounds();
    // Only the target's size counts here; the picture is drawn from the origin of its own context.
    const CGRect shown = CGRectMake(0, 0, target.size.width, target.size.height);
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(shown, true);
    if (!context)
        return nullptr;
    CGContextSaveGState(context);
    CGContextDrawImage(context, shown, picture);
    if (withStages) {
        // The order matters: the frame is drawn over the result of the effects.
        theData->applyAllFxToContext(context);
        theData->applyFrameToContext(context);
    }
    CGContextRestoreGState(context);
    return CGBitmapContextCreateImageAndRelease(context);
}

void TTxtView::render()
{
    DEBUGSUPPORT_RELEASEIFEXISTS(theCGRendered);
    if (!theCGCropped || !theData)
        return;
    theData->setWorking(true);
    // The stored picture already carries the effects and the frame from the rebuild, so the stages
    // are left out; otherwise they would be applied twice.
    theCGRendered = shownAtTargetSize(theCGCropped, false);
    theData->setWorking(false);
}

void TTxtView::textDidEndEditing(QObject* object)
{
    if (!theData)
        return;
    // The test comes before the decrement, so the unsigned k takes 2, 1 and 0 and the loop ends
    // without using a wrapped value.
    for (std::size_t k = 3; k-- > 0;) {
        TRichTextView* text = boxes()[k]->documentView();
        if (object == text) {
            theData.get()->*kTexts[k] = text->textStorage().attributedString();
            return;
        }
    }
}

void TTxtView::alphaChanged(QObject*)
{
    if (!theData)
        return;
    // The opacities are read from the model and not from the sender; TTxtControl writes the model
    // before it emits.
    for (std::size_t k = 0; k < 3; ++k)
        boxes()[k]->documentView()->setAlphaValue(theData.get()->*kAlphas[k]);
}

void TTxtView::drawOverlay(CGContext*, CGRect)
{
    // A resize is noticed at the next draw. Placing the boxes stores the new bounds, so further
    // draws at that size skip the work.
    if (!COCOMMONPROCS_ISSAMERECT(asNSRect(bounds()), lastBounds))
        positionAndSizeAllTextBoxes();
}
