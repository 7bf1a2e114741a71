/*
 * Measures the bitmap's histogram and draws it as a picture for the panel, with the curves its
 * check boxes choose. The pixels are only read, and postProcess is not called.
 */
#include "effects/types/UOtherFx.h"

#include "effects/kernels/histogramCtx.h"
#include "effects/stack/FxImages.h"
#include "platform/appkit/IKImageView.h"

#include <QCheckBox>

namespace {

// A box that is missing, as before the panel has loaded, counts as off.
bool isOn(const QCheckBox* box) { return box && box->checkState() != Qt::Unchecked; }

} // namespace

void TFxHistogram::setDefaultValues()
{
    TFxGeneric::setDefaultValues();
    if (theImageView)
        theImageView->setImage(fxImages().noData, {});
}

void TFxHistogram::applyFxToContext(CGContext* context)
{
    if (!context)
        return;
    const THistogram histogram = HISTOGRAMCTX_CREATEHISTOGRAM(context);
    CGImageRef image = HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(histogram, TFxHistogram::kSide, TFxHistogram::kSide, isOn(red),
                                                         isOn(green), isOn(blue), isOn(brt));
    if (theImageView)
        theImageView->setImage(image, {});
}

void TFxHistogram::viewDidLoad()
{
    TFxGeneric::viewDidLoad();
    theImageView = outlet<IKImageView>(QStringLiteral("theImageView"));
    for (auto [box, name] : {std::pair{&red, "red"}, {&green, "green"}, {&blue, "blue"}, {&brt, "brt"}}) {
        *box = outlet<QCheckBox>(QString::fromLatin1(name));
        // The handler copies the control's pointer, because the loop's variables are gone by the
        // time a box changes.
        if (QCheckBox* control = *box)
            connect(control, &QCheckBox::stateChanged, this, [this, control] { fxSettingChanged(control); });
    }
}
