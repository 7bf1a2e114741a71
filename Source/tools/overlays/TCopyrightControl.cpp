/*
 * Builds the form for the logo and the notice and keeps it in step with the data model in both
 * directions. An edit by the user writes its field in the model at once and then emits
 * logoChanged, so listeners read the new value. In the other direction, setUpShop takes a document
 * and copies the model's settings into the controls, with the signals of the sliders, the notice
 * and the shadow box held back. Without a model the edits are ignored.
 */
#include "tools/overlays/TCopyrightControl.h"

#include "document/window/PictureIntake.h"
#include "platform/appkit/FilePanels.h"
#include "platform/appkit/IKImageView.h"
#include "platform/appkit/NSColorWell.h"
#include "platform/carbon/Files.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CocoaGlue.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace {

struct SliderSetting {
    const char* name;
    float TDataModel::*field;
    int minimum, maximum; // hundredths
};

// The rows follow the order that sliders() promises, and addSliders and showModel both pair row k
// with slider k. A row added here needs a larger sliders_ array, and the other way round.
const SliderSetting kSliders[] = {
    {"Logo Opacity", &TDataModel::logoAlpha, 0, 100},
    {"Logo Size", &TDataModel::logoSize, 1, 50},
    {"Notice Size", &TDataModel::noticeSize, 5, 100},
    {"Notice Opacity", &TDataModel::noticeAlpha, 0, 100},
};

// A label in the title's white at half opacity.
QLabel* panelLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 128));
    label->setPalette(palette);
    return label;
}

// The picture with no side above the limit, drawn into a transparent bitmap so its alpha stays.
CGImageRef reducedLogo(CGImageRef picture, int limit)
{
    const double w = double(CGImageGetWidth(picture)), h = double(CGImageGetHeight(picture));
    // The longer side decides: 8192 by 2048 under a limit of 4096 gives 0.5, hence 4096 by 1024. A
    // picture already within the limit is returned as it is, never enlarged.
    const double scale = double(limit) / std::max(w, h);
    if (scale >= 1)
        return picture;
    // At least one pixel stays on each side: 10000 by 1 would otherwise round to a height of 0.
    const CGRect reduced = CGRectMake(0, 0, std::max(1.0, std::round(w * scale)), std::max(1.0, std::round(h * scale)));
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(reduced, true);
    if (!context)
        return nullptr;
    CGContextSetInterpolationQuality(context.get(), kCGInterpolationHigh);
    CGContextDrawImage(context.get(), reduced, picture);
    return CGBitmapContextCreateImage(context.get());
}

} // namespace

TCopyrightControl::TCopyrightControl(QWidget* parent) : TOverlayControl(QStringLiteral("Copyright"), true, parent)
{
    auto* form = new QFormLayout(this);
    // Room below for the title.
    form->setContentsMargins(10, 10, 10, 30);
    logoWell_ = new IKImageView(this);
    logoWell_->setMinimumSize(64, 64);
    form->addRow(panelLabel(QStringLiteral("Logo"), this), logoWell_);
    auto* choose = new QPushButton(QStringLiteral("Choose Logo…"), this);
    connect(choose, &QPushButton::clicked, this, &TCopyrightControl::chooseLogo);
    form->addRow(QString(), choose);
    addSliders(form);
    addNoticeControls(form);
}

void TCopyrightControl::addSliders(QFormLayout* form)
{
    for (std::size_t k = 0; k < sliders_.size(); ++k) {
        const SliderSetting& setting = kSliders[k];
        auto* slider = new QSlider(Qt::Horizontal, this);
        // The range is set before the connection, because a minimum of 5 moves the slider off its
        // initial 0, and that change is no edit.
        slider->setRange(setting.minimum, setting.maximum);
        // The member pointer is copied into the lambda, which outlives the loop's reference. A
        // slider at 37 stores 0.37.
        connect(slider, &QSlider::valueChanged, this, [this, field = setting.field](int value) {
            if (!theData)
                return;
            theData.get()->*field = float(value) / 100;
            emit logoChanged(this);
        });
        form->addRow(panelLabel(QString::fromUtf8(setting.name), this), slider);
        sliders_[k] = slider;
    }
}

void TCopyrightControl::addNoticeControls(QFormLayout* form)
{
    notice_ = new QLineEdit(this);
    // QLineEdit sends textEdited for typing but not for setText, so showing the model does not
    // write back to it.
    connect(notice_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!theData)
            return;
        theData->theCopyrightNotice = text;
        emit logoChanged(this);
    });
    form->addRow(panelLabel(QStringLiteral("Notice"), this), notice_);
    colour_ = new NSColorWell(this);
    connect(colour_, &NSColorWell::colorChosen, this, [this] {
        const NSColorRef colour = colour_->color();
        if (!theData || !colour)
            return;
        theData->noticeColor = CGColor{colour->redComponent(), colour->greenComponent(), colour->blueComponent(),
                                       colour->alphaComponent()};
        emit logoChanged(this);
    });
    form->addRow(panelLabel(QStringLiteral("Notice Color"), this), colour_);
    contrast_ = new QCheckBox(QStringLiteral("Contrasting Shadow"), this);
    connect(contrast_, &QCheckBox::toggled, this, [this](bool on) {
        if (!theData)
            return;
        theData->noticeContrast = on;
        emit logoChanged(this);
    });
    form->addRow(QString(), contrast_);
}

void TCopyrightControl::setUpShop(TMyDocument* document)
{
    // The base class comes first, since showModel reads the model of the document being taken on.
    TOverlayControl::setUpShop(document);
    showModel();
}

void TCopyrightControl::showModel()
{
    if (!theData)
        return;
    logoWell_->setImage(theData->theLogo, {});
    for (std::size_t k = 0; k < sliders_.size(); ++k) {
        // Without the blocker, setValue would send the rounded and clamped value back into the
        // model: a logo size of 0.6 shows as 50, the slider's maximum, while the model keeps 0.6.
        const QSignalBlocker quiet(sliders_[k]);
        // Rounding matters because a float cannot hold a value such as 0.29 exactly, and
        // truncation could show 28.
        sliders_[k]->setValue(int(std::lround(theData.get()->*kSliders[k].field * 100)));
    }
    const QSignalBlocker quietNotice(notice_);
    notice_->setText(theData->theCopyrightNotice);
    const CGColor& c = theData->noticeColor;
    colour_->setColor(NSColor::colorWithDeviceRed(c.red, c.green, c.blue, c.alpha));
    const QSignalBlocker quietContrast(contrast_);
    contrast_->setChecked(theData->noticeContrast);
}

bool TCopyrightControl::takeLogoFile(const QString& path)
{
    FSRef file;
    PictureFile read;
    // A picture that decodes cheaply at a reduced size is taken at that size only.
    if (FSPathMakeRef(path, &file) == noErr)
        read = openPictureFile(file, QSize(kMaxLogoSide, kMaxLogoSide), FullDecode::AtOnceUnlessReduced);
    // The full picture is preferred and the preview stands in for it. If the path gave no file
    // reference, both are empty and the failure branch below runs.
    const CGImageRef& picture = read.image ? read.image : read.preview;
    CGImageRef logo = picture ? reducedLogo(picture, kMaxLogoSide) : nullptr;
    if (!logo) {
        const QString why = read.failure.isEmpty() ? QStringLiteral("It is not a picture I can read.") : read.failure;
        COCOAGLUE_CONOTIFYSHEET(
            QStringLiteral("The logo stays as it was"),
            QStringLiteral("I could not use \"%1\" as the logo. %2").arg(QFileInfo(path).fileName(), why), window());
        return false;
    }
    // Without a model the readable picture is stored nowhere, yet the result is still true.
    if (theData) {
        theData->theLogo = logo;
        logoWell_->setImage(logo, {});
        emit logoChanged(this);
    }
    return true;
}

void TCopyrightControl::chooseLogo()
{
    OpenPanelRequest request;
    request.title = QStringLiteral("Choose Logo");
    request.window = window();
    const QList<QUrl> chosen = FilePanels::current().runOpenPanel(request);
    // An empty list means that nothing was chosen, and the logo stays. The result of takeLogoFile
    // can be dropped here because it reports a failure itself.
    if (!chosen.isEmpty())
        takeLogoFile(chosen.first().toLocalFile());
}
