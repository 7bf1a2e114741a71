// The registry rows of the UOtherFx effect types and of the generic effect
// (the base class as a type of its own, added by the manager's addGenericFX):
// menu position and add action, panel (interface file, title, slider labels,
// colour wells, own controls), defaults (product word, s1 …, colours, size
// dependence).

#include "effects/kernels/gradualbwCtx.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UOtherFx.h"
#include "platform/appkit/IKImageView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Grey mixed in by the average of red, green and blue.
constexpr SInt16 kAverageGrey = 1;

// The histogram's view and the boxes that choose its channels, all ticked.
void addHistogramControls(QVBoxLayout* panel)
{
    auto* view = new IKImageView;
    view->setObjectName(QStringLiteral("theImageView"));
    view->setFixedSize(TFxHistogram::kSide, TFxHistogram::kSide);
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

QList<FxTypeRow> fxOtherTypes()
{
    return withFamily<FxTypeRow>(
        "Other", {
                     fxType<TFxGeneric>({"fxGeneric", "Generic", {"Grey"}}, {"generic", {20}},
                                        [](CGContext* context, const TFxGeneric& fx) {
                                            GRADUALBWCTX_GRADUALBWFX(context, fx.s1, kAverageGrey);
                                        }),
                     fxType<TFxHistogram>(87, "addHistogramFx",
                                          {"fxHistogram", "Histogram", {}, 0, addHistogramControls}, {"histogram"}),
                 });
}
