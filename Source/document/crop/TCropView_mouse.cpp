// Mouse drags, gestures and the crop commands of the crop view.
#include "document/crop/TCropView.h"

#include "toolkit/CGCocoaGlue.h"

#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>

using namespace CropGeometry;

namespace {

// Turns mouse drags, gestures, the rotation slider and commands into changes of the crop or the
// picture. A press stores the starting geometry and undo state in drag_, each move works out the
// crop from that start and writes it to the model, and the release registers a single undo step.
// Pinches and crop commands cancel a running drag first, take the undo state before they change
// anything, and register it afterwards. Fine turns register no step and clear the undo stack
// instead.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

// ---- Drags --------------------------------------------------------------------------

void TCropView::mousePressEvent(QMouseEvent* event)
{
    // A further press during a drag goes to the base class, so it cannot replace the stored start.
    if (event->button() != Qt::LeftButton || drag_)
        return TAbstractView::mousePressEvent(event);
    mouseDown(toViewPoint(event->position()));
}

void TCropView::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no button of its own, so the held buttons are asked.
    if (drag_ && (event->buttons() & Qt::LeftButton))
        mouseDragged(toViewPoint(event->position()));
}

void TCropView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp();
}

void TCropView::mouseDown(CGPoint point)
{
    if (!hasPicture())
        return;
    // 0 is the crop's inside, a positive value the handle's number; a negative one starts no drag.
    const int hit = hitTest(theCropRect, getTargetBounds(), point, theData->aspectIndex);
    if (hit == 0)
        dragCropArea(point);
    else if (hit > 0)
        dragHandle(hit, point);
}

void TCropView::dragHandle(int handle, CGPoint FromLocation)
{
    // The undo state is taken here, before the first step changes the crop, and is used only at
    // the release.
    drag_ = Drag{HandleDrag::begin(handle, FromLocation, theCropRect, getTargetBounds()), undoState(),
                 QStringLiteral("Resize Crop")};
}

void TCropView::dragCropArea(CGPoint point)
{
    drag_ = Drag{CropDrag{point, theCropRect, getTargetBounds()}, undoState(), QStringLiteral("Drag Crop")};
}

void TCropView::mouseDragged(CGPoint point)
{
    if (!drag_ || !hasPicture())
        return;
    // Each step starts from the geometry stored at the press, not from the last step, so errors do
    // not add up along the way.
    std::visit(Overloaded{
                   [&](const HandleDrag& d) {
                       CGRect c = d.grownTo(point);
                       // The correction to the ratio can push the crop over the edge, so it is
                       // fitted into the target bounds afterwards.
                       if (useAspectRatio)
                           c = CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(theData->AdjustCrop(c, SInt16(d.handle)),
                                                                    getTargetBounds());
                       theCropRect = c;
                       cropToModel();
                       // Needs the crop in the model first, as the pair is measured from it. Only
                       // a free crop yields a value: half of a 3000 by 2000 picture each way gives
                       // 1500 and 1000.
                       if (const auto followed =
                               aspectAfterResize(theData->aspectSetting(), theData->imageBounds().size))
                           theData->setAspect(*followed);
                   },
                   [&](const CropDrag& d) {
                       theCropRect = d.movedTo(point);
                       cropToModel();
                   },
               },
               drag_->kind);
    update();
}

void TCropView::mouseUp()
{
    // After cancelDrag the release finds no drag and registers nothing.
    if (!drag_)
        return;
    // Copied out so that drag_ is already empty while the step is registered.
    const Drag done = *drag_;
    drag_.reset();
    registerUndo(done.actionName, done.before);
}

// An edit that overtakes a drag (a command, an undo, a new picture) ends it
// without a step of its own, so that neither the drag's start state nor a late
// step can overwrite that edit or come after its step.
void TCropView::cancelDrag() { drag_.reset(); }

// ---- Gestures -----------------------------------------------------------------------

void TCropView::magnifyWithEvent(double magnification)
{
    cancelDrag();
    // A fixed size must keep its pixels, so a pinch does not change it.
    if (!hasPicture() || theData->aspectIndex == AspectCode::FixedSize)
        return;
    const AspectState before = undoState();
    theCropRect = pinched(theCropRect, getTargetBounds(), magnification);
    cropToModel();
    registerUndo(QStringLiteral("Zoom Aspect"), before);
    update();
}

void TCropView::rotateWithEvent(double degrees)
{
    if (!rotEnable || !theData)
        return;
    // With the stack cleared, undo cannot step back across a fine turn.
    if (undoManager())
        undoManager()->clear();
    setModelValue("imgRotVal", rotated(theData->imgRotVal, degrees));
    renderTurnStep();
    update();
}

void TCropView::swipeWithEvent(double deltaX)
{
    if (undoManager())
        undoManager()->clear();
    TAbstractView::swipeWithEvent(deltaX);
}

void TCropView::toggleRotation(bool state)
{
    setRotEnable(state);
    update();
}

void TCropView::rotSliderMoved()
{
    if (!rotEnable)
        return;
    if (undoManager())
        undoManager()->clear();
    renderTurnStep();
    update();
}

void TCropView::bindRotationSlider(QAbstractSlider* slider)
{
    if (!slider || !theData)
        return;
    // The slider holds whole tenths of a degree. A model angle of 2.34 shows as 23; when that 23
    // comes back it equals the model's own tenths and is ignored, so the angle is not cut to 2.3.
    const auto tenths = [](float degrees) { return int(std::lround(degrees * 10)); };
    const int limit = tenths(kMaximumFineRotation);
    slider->setRange(-limit, limit);
    // Set before valueChanged is connected, so that the first value does not reach the model as a
    // user's change.
    slider->setValue(tenths(theData->imgRotVal));
    slider->setEnabled(rotEnable);
    connect(this, &TCropView::rotEnableChanged, slider, [this, slider] { slider->setEnabled(rotEnable); });
    connect(slider, &QAbstractSlider::valueChanged, this, [this, tenths](int value) {
        // The model's own changes come back through the slider: act on the user's only.
        if (!theData || value == tenths(theData->imgRotVal))
            return;
        setModelValue("imgRotVal", value / 10.0f);
        rotSliderMoved();
    });
    // The weak pointer keeps the model's own connection from holding the model alive.
    connect(theData.get(), &TDataModel::imgRotValChanged, slider,
            [slider, model = std::weak_ptr<TDataModel>(theData), tenths] {
                if (const auto m = model.lock())
                    slider->setValue(tenths(m->imgRotVal));
            });
}

// ---- Commands -----------------------------------------------------------------------

void TCropView::nudgeH(SInt16 h, SInt16 V)
{
    cancelDrag();
    if (!hasPicture())
        return;
    const std::optional<CGRect> moved = nudged(theCropRect, getTargetBounds(), h, V);
    // No move, no undo step.
    if (!moved)
        return;
    const AspectState before = undoState();
    theCropRect = *moved;
    cropToModel();
    registerUndo(QStringLiteral("Nudge"), before);
    update();
}

void TCropView::doSelectAll()
{
    cancelDrag();
    if (!hasPicture())
        return;
    const AspectState before = undoState();
    const CGRect target = getTargetBounds();
    // The target relative to itself is the whole picture; the aspect becomes free, with an empty
    // pair.
    installAspect(
        restoredAspect(theData->aspectSetting(), {}, AspectCode::Free, CORELRECTS_CGRECT2REL(target, target)));
    registerUndo(QStringLiteral("Select All"), before);
}

void TCropView::turnLeft()
{
    cancelDrag();
    if (!hasPicture())
        return;
    theData->turnLeft();
    pictureTurned(true);
}

void TCropView::turnRight()
{
    cancelDrag();
    if (!hasPicture())
        return;
    theData->turnRight();
    pictureTurned(true);
}

void TCropView::mirrorH(bool h, bool V)
{
    cancelDrag();
    if (!hasPicture())
        return;
    theData->mirrorH(h, V);
    pictureTurned(false);
}

void TCropView::pictureTurned(bool quarterTurn)
{
    // The model has already been turned or mirrored, so the view takes its crop from there.
    cropFromModel();
    // Only a quarter turn exchanges the sides; mirroring leaves the crop's width and height alone.
    if (quarterTurn)
        saveAspect();
    render();
    update();
}
