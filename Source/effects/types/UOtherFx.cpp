#include "effects/types/UOtherFx.h"

#include "document/globalImages.h"
#include "effects/kernels/histogramCtx.h"
#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/FxPanelBuilder.h"
#include "platform/appkit/IKImageView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr SInt32 kHistogramSide = 220;

bool isOn(const QCheckBox* box) { return box && box->checkState() != Qt::Unchecked; }

// The histogram's view and the boxes that choose its channels, all ticked.
void addHistogramControls(QVBoxLayout* panel)
{
    auto* view = new IKImageView;
    view->setObjectName(QStringLiteral("theImageView"));
    view->setFixedSize(kHistogramSide, kHistogramSide);
    panel->addWidget(view, 0, Qt::AlignHCenter);
    auto* boxes = new QHBoxLayout;
    for (auto [name, text] : {std::pair{"red", "Red"}, {"green", "Green"}, {"blue", "Blue"}, {"brt", "Brightness"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(text));
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        boxes->addWidget(box);
    }
    panel->addLayout(boxes);
}

} // namespace

const QList<FxPanelRow>& fxOtherPanelRows()
{
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxGeneric"), QStringLiteral("Generic"), {QStringLiteral("Grey")}},
        {QStringLiteral("fxHistogram"), QStringLiteral("Histogram"), {}, 0, addHistogramControls},
    };
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxOtherArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("TFxGeneric"), &TFxGeneric::initWithCoder<TFxGeneric>},
        {QStringLiteral("TFxHistogram"), &TFxGeneric::initWithCoder<TFxHistogram>},
    };
    return classes;
}

void TFxHistogram::setDefaultValues()
{
    myProductname = QStringLiteral("histogram");
    isSizeDependent = false;
    if (theImageView)
        theImageView->setImage(U_GLOBALIMAGES_GNODATA, {});
}

void TFxHistogram::applyFxToContext(CGContext* context)
{
    if (!context)
        return;
    const THistogram histogram = HISTOGRAMCTX_CREATEHISTOGRAM(context);
    CGImageRef image = HISTOGRAMCTX_CREATEHISTOGRAMIMAGE(histogram, kHistogramSide, kHistogramSide, isOn(red),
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
        if (QCheckBox* control = *box)
            connect(control, &QCheckBox::stateChanged, this, [this, control] { fxSettingChanged(control); });
    }
}
