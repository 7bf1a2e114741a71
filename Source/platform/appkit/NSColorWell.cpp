/*
 * Shows a colour on a button and opens the colour dialog on a click. A choice goes through
 * chooseColor(), which stores it by way of setColor() and then emits the signal; calling
 * setColor() directly emits nothing.
 */
#include "platform/appkit/NSColorWell.h"

#include <QColorDialog>
#include <QPainter>

NSColorWell::NSColorWell(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &NSColorWell::runColorDialog);
}

void NSColorWell::setColor(const NSColorRef& color)
{
    if (!color)
        return;
    color_ = color;
    update();
}

void NSColorWell::chooseColor(const NSColorRef& color)
{
    if (!color)
        return;
    setColor(color);
    emit colorChosen();
}

void NSColorWell::runColorDialog()
{
    const QColor initial = color_ ? color_->toQColor() : QColor(Qt::white);
    const QColor chosen = QColorDialog::getColor(initial, this, QString(), QColorDialog::ShowAlphaChannel);
    // A cancelled dialog returns an invalid colour, which leaves the well as it was.
    if (chosen.isValid())
        chooseColor(NSColor::colorWithDeviceRed(chosen.redF(), chosen.greenF(), chosen.blueF(), chosen.alphaF()));
}

void NSColorWell::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!color_)
        return;
    QPainter painter(this);
    // Inset by five on each side so the button's frame stays visible.
    painter.fillRect(rect().adjusted(5, 5, -5, -5), color_->toQColor());
}
