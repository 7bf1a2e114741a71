// The aspect menu, the two aspect-size fields and the portrait toggle.
#include "document/crop/TCropView.h"

#include "document/crop/TCropViewInfo.h"
#include "platform/appkit/UndoStep.h"
#include "toolkit/CocoaGlue.h"

namespace {

struct RefusalSheet {
    AspectRefusal refusal;
    const char* headline;
    const char* text;
};

// AspectRefusal::None has no entry, so a decision without a refusal shows no sheet.
constexpr RefusalSheet kRefusalSheets[] = {
    {AspectRefusal::NoImage, "No Image", "Please choose an image before setting up a fixed-size crop area"},
    {AspectRefusal::ZeroValues, "Zero Values in Aspect",
     "Before you can use a fixed size crop you need to enter non-zero values in both aspect size fields. The values "
     "are expressed in Pixels."},
    {AspectRefusal::ImageTooSmall, "Image too small",
     "You have specified a fixed crop size that is larger than the image currently loaded. Switching to relative "
     "size"},
    {AspectRefusal::CannotTurn, "Unable to turn crop area",
     "You are using a fixed crop size that will not fit the image if you turn it. I refuse to obey this command!"},
};

float fieldValue(const QLineEdit* field) { return field ? aspectFieldValue(field->text()) : 0; }

} // namespace

// Reads theData unchecked; the handlers below return early without a model before they get here.
AspectDecision TCropView::decide(const AspectChoice& choice) const
{
    return decideAspect(choice, theData->aspectSetting(), theData->imageBounds().size);
}

// Applies the parts of a decision independently: a refusal does not hold back a setting or
// switches that come with it. The crop is read back last, once the model has its new aspect.
void TCropView::installAspect(const AspectDecision& decision)
{
    for (const RefusalSheet& sheet : kRefusalSheets)
        if (sheet.refusal == decision.refusal)
            COCOAGLUE_CONOTIFYSHEET(QString::fromUtf8(sheet.headline), QString::fromUtf8(sheet.text), window());
    if (decision.setting)
        theData->setAspect(*decision.setting);
    if (decision.switches) {
        setUseAspectRatio(decision.switches->useAspectRatio);
        setPortraitEnable(decision.switches->portraitEnable);
    }
    if (hasPicture())
        cropFromModel();
    update();
}

// What a redo installs: the pair as the model holds it now, which the fields
// leave unsaved.
TCropView::AspectState TCropView::modelAspect() const
{
    return {theData->hAspect, theData->vAspect, theData->aspectIndex, theData->theCropRect};
}

void TCropView::aspectChosen()
{
    if (!theData)
        return;
    const AspectState before = undoState(true);
    const int item = AspectPopUp ? AspectPopUp->currentIndex() : 0;
    // The menu position is the code itself, so the items must stay in the order of AspectCode:
    // item 3 gives AspectCode(3). Item 0 and -1, Qt's index for no selection, both give Free.
    const AspectCode code = item > 0 ? AspectCode(item) : AspectCode::Free;
    installAspect(decide(AspectChoice::menuItem(code, {fieldValue(hText), fieldValue(vText)})));
    registerUndo(QStringLiteral("Change Aspect"), before, modelAspect());
}

void TCropView::aspectTextEntered()
{
    if (!theData)
        return;
    const AspectState before = undoState();
    // No numbers are passed on: the decision rests on the pair the model already holds, not on the
    // text of the fields.
    installAspect(decide(AspectChoice::typedPair()));
    registerUndo(QStringLiteral("Change Aspect"), before, modelAspect());
}

void TCropView::togglePortraitMode()
{
    if (!theData)
        return;
    const AspectDecision turned = decide(AspectChoice::portraitToggle());
    installAspect(turned);
    // Without a setting nothing was turned, so no step is pushed; undoing one would turn a crop
    // that never turned.
    if (!turned.setting)
        return;
    // Undoing and redoing both turn again.
    UndoStep::push(undoManager(), this, QString(), &TCropView::turnAspect, &TCropView::turnAspect);
}

void TCropView::turnAspect()
{
    // Goes straight to portraitTurned, so no refusal is shown; the empty switches leave
    // useAspectRatio and portraitEnable as they are.
    installAspect({AspectRefusal::None, portraitTurned(theData->aspectSetting(), theData->imageBounds().size), {}});
}
