/*
 * Stacks the panels of a list of objects in one widget and animates the change from one to
 * another. setUpShop parents and parks them and shows the current one; replace then runs slideIn
 * and slideOut, which keep their animation in the object's myAnimator. resizeEvent reads that
 * field to tell a panel at rest from a moving one. Opacity is a property on the panel, written by
 * name during a slide and read back by opacityOf.
 */
#include "tools/overlays/TOverlayManager.h"

#include "platform/appkit/NSGraphicsContext.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CGglue_text.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {

// Panels' roots carry their opacity as "alphaValue".
constexpr const char* kOpacity = "alphaValue";

void setOpacity(QWidget& panel, double opacity) { panel.setProperty(kOpacity, opacity); }

// The object's animator becomes a new animation of its panel (the one still
// running stops where it is); the panel owns it until it ends.
QParallelAnimationGroup* newAnimator(TOverlayGeneric& object, QWidget& panel)
{
    // The old group goes before the new one is made, as two groups writing the same panel's
    // geometry would work against each other.
    if (object.myAnimator)
        delete object.myAnimator.data();
    auto* animator = new QParallelAnimationGroup(&panel);
    object.myAnimator = animator;
    return animator;
}

void animate(QParallelAnimationGroup& animator, QObject* target, const char* property, const QVariant& to)
{
    // No start value is set, so Qt takes the property's value when the group starts. That is why
    // slideIn places its panel first, and why a panel caught midway slides out from where it is.
    auto* animation = new QPropertyAnimation(target, property, &animator);
    animation->setEndValue(to);
    animator.addAnimation(animation);
}

} // namespace

TOverlayManager::TOverlayManager(const char* notice, QWidget* parent) : QWidget(parent), notice_(notice) {}

TOverlayManager::~TOverlayManager() = default;

// In a manager 200 wide and 100 high, the parked panel starts at y 110, ten below the bottom edge,
// where the parent clips it.
QRect TOverlayManager::parkedFrame() const { return QRect(0, height() + 10, width(), height()); }

// With the same 200 by 100 manager, x is 202, two beyond the right edge.
QRect TOverlayManager::slideFrame() const { return QRect(width() + 2, 0, width(), height()); }

double TOverlayManager::opacityOf(const QWidget* panel)
{
    // A null panel, or one that was never given an opacity, counts as fully opaque.
    const QVariant opacity = panel ? panel->property(kOpacity) : QVariant();
    return opacity.isValid() ? opacity.toDouble() : 1;
}

void TOverlayManager::setUpShop(TMyDocument* document)
{
    myMaster = document;
    if (!theData)
        return;
    const QList<TOverlayGeneric*> list = objects();
    for (TOverlayGeneric* object : list) {
        QWidget* panel = object->view();
        setOpacity(*panel, 0);
        // Panels take the manager's bounds, however narrow the control panel is.
        panel->setMinimumSize(0, 0);
        // setParent hides a widget until show is called; the geometry is set in between, so the
        // panel first appears in its parked place.
        panel->setParent(this);
        panel->setGeometry(parkedFrame());
        panel->show();
        object->completeInit();
    }
    // The index can lie outside the list, as 0 does for an empty one; then no panel is brought
    // into the bounds.
    if (currentIndex() < UInt32(list.size())) {
        QWidget* shown = list.at(int(currentIndex()))->view();
        setOpacity(*shown, 1);
        shown->setGeometry(rect());
    }
}

void TOverlayManager::replace(UInt32 oldIndex, UInt32 newIndex)
{
    // Equal indexes would send the shown panel away: slideOut would replace the animation that
    // slideIn had just started on it.
    if (oldIndex == newIndex)
        return;
    // An index outside the list has no panel: the other one still slides.
    const QList<TOverlayGeneric*> list = objects();
    if (newIndex < UInt32(list.size()))
        slideIn(*list.at(int(newIndex)));
    if (oldIndex < UInt32(list.size()))
        slideOut(*list.at(int(oldIndex)));
}

void TOverlayManager::slideIn(TOverlayGeneric& incoming)
{
    QWidget* in = incoming.view();
    in->setGeometry(slideFrame());
    setOpacity(*in, 1);
    // Both slides run at the same time over the same area, so the incoming panel is put on top.
    in->raise();
    QParallelAnimationGroup* slide = newAnimator(incoming, *in);
    animate(*slide, in, "geometry", rect());
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TOverlayManager::slideOut(TOverlayGeneric& outgoing)
{
    QWidget* out = outgoing.view();
    QParallelAnimationGroup* slide = newAnimator(outgoing, *out);
    animate(*slide, out, "geometry", slideFrame());
    animate(*slide, out, kOpacity, 0.0);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TOverlayManager::drawRect(CGContext* context)
{
    if (theData)
        return;
    const CGRect b = CGRectMake(0, 0, width(), height());
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, b.origin.x, b.origin.y, b.origin.x + b.size.width, b.origin.y);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, b.origin.x, b.origin.y + b.size.height, b.origin.x + b.size.width,
                                   b.origin.y + b.size.height);
    CGContextStrokePath(context);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    // The text starts 10 in from the left and may take the width less 20: in a manager 300 wide it
    // has 280.
    CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(context, SInt16(b.size.width - 20), SInt16(b.origin.x + 10),
                                         SInt16(b.origin.y + b.size.height / 2), notice_, "Helvetica", white, 0.5);
    CGContextRestoreGState(context);
}

void TOverlayManager::paintEvent(QPaintEvent*)
{
    NSGraphicsContext graphics(this);
    if (CGContext* context = graphics.graphicsPort())
        drawRect(context);
}

void TOverlayManager::resizeEvent(QResizeEvent*)
{
    // The shown panel keeps filling the manager unless it is on its way.
    const QList<TOverlayGeneric*> list = objects();
    if (currentIndex() >= UInt32(list.size()))
        return;
    TOverlayGeneric& shown = *list.at(int(currentIndex()));
    // A moving panel gets its geometry from the animation, so it is left alone. isViewLoaded is
    // asked before view(), which would otherwise load a panel just for a resize, and the parent
    // test leaves out panels that setUpShop has not placed here.
    if (!shown.myAnimator && shown.isViewLoaded() && shown.view()->parent() == this)
        shown.view()->setGeometry(rect());
}
