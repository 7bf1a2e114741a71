/*
 * Builds three sliders and ties each to one opacity field of the data model through a table of
 * member pointers. A user's move writes the field and then emits alphaChanged; setUpShop goes the
 * other way and sets the sliders from the model without sending anything.
 */
#include "tools/overlays/TTxtControl.h"

#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <cmath>

namespace {

// The order has to match names and sliders_, as one k indexes them all. The table of the same name
// in TTxtView.cpp runs from lower to upper, so indexes can't be exchanged between the two.
constexpr std::array<float TDataModel::*, 3> kAlphas{&TDataModel::upperAlpha, &TDataModel::middleAlpha,
                                                     &TDataModel::lowerAlpha};

} // namespace

TTxtControl::TTxtControl(QWidget* parent) : TOverlayControl(QStringLiteral("Text Control"), false, parent)
{
    auto* form = new QFormLayout(this);
    // Room below for the title.
    form->setContentsMargins(10, 10, 10, 30);
    const QString names[] = {QStringLiteral("Upper Text Opacity"), QStringLiteral("Middle Text Opacity"),
                             QStringLiteral("Lower Text Opacity")};
    for (std::size_t k = 0; k < 3; ++k) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        connect(slider, &QSlider::valueChanged, this, [this, k](int value) {
            if (!theData)
                return;
            theData.get()->*kAlphas[k] = float(value) / 100;
            emit alphaChanged(this);
        });
        auto* label = new QLabel(names[k], this);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 128)); // as the title
        label->setPalette(palette);
        form->addRow(label, slider);
        sliders_[k] = slider;
    }
}

void TTxtControl::setUpShop(TMyDocument* document)
{
    TOverlayControl::setUpShop(document);
    if (!theData)
        return;
    for (std::size_t k = 0; k < 3; ++k) {
        // An opacity of 0.456 shows as 46. Without the blocker, valueChanged could write that back
        // and leave 0.46 in the model.
        const QSignalBlocker quiet(sliders_[k]);
        sliders_[k]->setValue(int(std::lround(theData.get()->*kAlphas[k] * 100)));
    }
}
