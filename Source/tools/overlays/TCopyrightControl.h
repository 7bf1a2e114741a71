#pragma once
// The logo and notice tool's panel, "Copyright", on an opaque black
// background: the logo (chosen from a picture file) with its opacity and
// size, and the notice's text, size, opacity, colour and contrasting shadow.
// Every change goes straight to the model and sends logoChanged, which whoever
// installs the tool connects to the view's logoChanged.

#include "tools/overlays/TOverlayControl.h"

#include <QSlider>

#include <array>

class IKImageView;
class NSColorWell;
class QCheckBox;
class QFormLayout;
class QLineEdit;

class TCopyrightControl : public TOverlayControl {
    Q_OBJECT

public:
    explicit TCopyrightControl(QWidget* parent = nullptr);

    // Keeps the document; the controls show the model's settings.
    void setUpShop(TMyDocument* document) override;
    // The file's picture becomes the logo, reduced so that no side exceeds
    // kMaxLogoSide, its transparency kept. A file that gives no picture keeps
    // the old logo and says so in a sheet; false then.
    bool takeLogoFile(const QString& path);
    // Asks for a picture file and takes it.
    void chooseLogo();

    static constexpr int kMaxLogoSide = 4096;

    // Logo opacity, logo size, notice size, notice opacity.
    std::array<QSlider*, 4> sliders() const { return sliders_; }
    QLineEdit* noticeField() const { return notice_; }
    NSColorWell* noticeColorWell() const { return colour_; }
    QCheckBox* contrastBox() const { return contrast_; }

signals:
    void logoChanged(QObject* sender);

private:
    void addSliders(QFormLayout* form);
    void addNoticeControls(QFormLayout* form);
    void showModel();

    // Children.
    IKImageView* logoWell_ = nullptr;
    std::array<QSlider*, 4> sliders_{};
    QLineEdit* notice_ = nullptr;
    NSColorWell* colour_ = nullptr;
    QCheckBox* contrast_ = nullptr;
};
