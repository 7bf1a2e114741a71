#pragma once
// The text tool's panel, "Text Control", drawn over its window without a
// background of its own. Three sliders set the model's opacities of the
// upper, middle and lower text (0 to 100 for 0 to 1), each change sending
// alphaChanged, which whoever installs the tool connects to the view's
// alphaChanged.

#include "tools/overlays/TOverlayControl.h"

#include <QSlider>

#include <array>

class TTxtControl : public TOverlayControl {
    Q_OBJECT

public:
    explicit TTxtControl(QWidget* parent = nullptr);

    // Keeps the document; the sliders show the model's opacities.
    void setUpShop(TMyDocument* document) override;

    // Upper, middle, lower.
    std::array<QSlider*, 3> alphaSliders() const { return sliders_; }

signals:
    void alphaChanged(QObject* sender);

private:
    std::array<QSlider*, 3> sliders_{}; // children
};
