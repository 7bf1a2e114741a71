/*
 * Gives widgets a unit square and an opacity. The unit square is stored as a dynamic property on
 * the widget itself, so it lives and dies with it, and conversions multiply it up the parent chain
 * at each call.
 */
#include "platform/appkit/NSView.h"

#include <QGraphicsOpacityEffect>
#include <QSizeF>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kUnitSquare = "NSViewUnitSquare";

} // namespace

NSSize NSViewUnitSquareSize(const QWidget* view)
{
    const QSizeF unit = view ? view->property(kUnitSquare).toSizeF() : QSizeF();
    // A view never scaled has no such property; it reads as an invalid size and counts as 1 × 1.
    return unit.isValid() && !unit.isEmpty() ? NSSize{unit.width(), unit.height()} : NSSize{1, 1};
}

void NSViewScaleUnitSquareToSize(QWidget* view, NSSize newUnitSize)
{
    if (!view || !(newUnitSize.width > 0) || !(newUnitSize.height > 0))
        return;
    const NSSize unit = NSViewUnitSquareSize(view);
    // Scalings accumulate: 2 followed by 0.5 returns to 1.
    view->setProperty(kUnitSquare, QSizeF(unit.width * newUnitSize.width, unit.height * newUnitSize.height));
}

NSSize NSViewScaleToBase(const QWidget* view)
{
    NSSize scale{1, 1};
    // The window's own scale is included, but the walk stops there, since a window's parent lies
    // in another window. A view scaled by 2 in a superview scaled by 3 gives 6.
    for (const QWidget* w = view; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const NSSize unit = NSViewUnitSquareSize(w);
        scale = {scale.width * unit.width, scale.height * unit.height};
    }
    return scale;
}

NSSize NSViewConvertSizeFromBase(const QWidget* view, NSSize size)
{
    const NSSize scale = NSViewScaleToBase(view);
    return {size.width / scale.width, size.height / scale.height};
}

void NSViewSetAlphaValue(QWidget* view, double alpha)
{
    if (alpha >= 1) {
        // Removing the effect also deletes it, so a later fade creates a new one.
        view->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect); // the view owns it
    }
    effect->setOpacity(alpha);
}
