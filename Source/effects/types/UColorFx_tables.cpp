// The panels and archive classes of the UColorFx effect types.

#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/FxPanelBuilder.h"
#include "effects/types/UColorFx.h"
#include "platform/appkit/IKImageView.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

QComboBox* addMenu(QVBoxLayout* panel, const char* name, const QStringList& titles)
{
    auto* menu = new QComboBox;
    menu->setObjectName(QString::fromLatin1(name));
    menu->addItems(titles);
    panel->addWidget(menu);
    return menu;
}

// Index 0 … 6 chooses grey modes 1 … 7.
void addConversionMenu(QVBoxLayout* panel)
{
    addMenu(panel, "theFilterMenu",
            {QStringLiteral("Average"), QStringLiteral("Warm"), QStringLiteral("Red and Green"),
             QStringLiteral("Red Channel"), QStringLiteral("Green Channel"), QStringLiteral("Blue Channel"),
             QStringLiteral("Infrared")});
}

void addCurveControls(QVBoxLayout* panel)
{
    addMenu(panel, "theCurveMenu",
            {QStringLiteral("Linear"), QStringLiteral("Upper Sine"), QStringLiteral("Lower Sine"),
             QStringLiteral("Wide S"), QStringLiteral("Tall S"), QStringLiteral("Free Sine")});
    auto* view = new IKImageView;
    view->setObjectName(QStringLiteral("theCurveView"));
    view->setFixedSize(220, 220);
    panel->addWidget(view, 0, Qt::AlignHCenter);
}

const QStringList kSineLabels{QStringLiteral("Frequency"), QStringLiteral("Phase"), QStringLiteral("Low"),
                              QStringLiteral("High")};

} // namespace

const QList<FxPanelRow>& fxColorPanelRows()
{
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxGradualBW"), QStringLiteral("Gradual B&W"), {QStringLiteral("Amount")}, 0,
         addConversionMenu},
        {QStringLiteral("fxChannelAdjust"), QStringLiteral("Channel Adjust"),
         {QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}},
        {QStringLiteral("fxColorAdjust"), QStringLiteral("Color Adjust"),
         {QStringLiteral("Saturation"), QStringLiteral("Brightness"), QStringLiteral("Contrast")}},
        {QStringLiteral("fxExposureAdjust"), QStringLiteral("Exposure"), {QStringLiteral("Exposure")}},
        {QStringLiteral("fxGammaAdjust"), QStringLiteral("Gamma"), {QStringLiteral("Gamma")}},
        {QStringLiteral("fxHueAdjust"), QStringLiteral("Hue"), {QStringLiteral("Angle")}},
        {QStringLiteral("fxHSL"), QStringLiteral("Hue, Saturation, Lightness"),
         {QStringLiteral("Hue"), QStringLiteral("Saturation"), QStringLiteral("Lightness")}},
        {QStringLiteral("fxWhitePoint"), QStringLiteral("White Point"), {}, 1},
        {QStringLiteral("fxColorSpaceOptimize"), QStringLiteral("Color Space Optimize"),
         {QStringLiteral("Black"), QStringLiteral("White")}},
        {QStringLiteral("fxSinBrt"), QStringLiteral("Sine Brightness"), kSineLabels},
        {QStringLiteral("fxSinColor"), QStringLiteral("Sine Color"), kSineLabels},
        {QStringLiteral("fxColorCurves"), QStringLiteral("Color Curves"),
         {QStringLiteral("Darkness Deepness"), QStringLiteral("Minimal Darkness"),
          QStringLiteral("Brightness Intensity"), QStringLiteral("Maximal Brightness")},
         0, addCurveControls},
        {QStringLiteral("fxFauxIR"), QStringLiteral("Faux Infrared"), {}},
    };
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxColorArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("TFxGradualBW"), &TFxGeneric::initWithCoder<TFxGradualBW>},
        {QStringLiteral("TFxChannelAdjust"), &TFxGeneric::initWithCoder<TFxChannelAdjust>},
        {QStringLiteral("TFxColorAdjust"), &TFxGeneric::initWithCoder<TFxColorAdjust>},
        {QStringLiteral("TFxExposureAdjust"), &TFxGeneric::initWithCoder<TFxExposureAdjust>},
        {QStringLiteral("TFxGammaAdjust"), &TFxGeneric::initWithCoder<TFxGammaAdjust>},
        {QStringLiteral("TFxHueAdjust"), &TFxGeneric::initWithCoder<TFxHueAdjust>},
        {QStringLiteral("TFxHSL"), &TFxGeneric::initWithCoder<TFxHSL>},
        {QStringLiteral("TFxWhitePoint"), &TFxGeneric::initWithCoder<TFxWhitePoint>},
        {QStringLiteral("TFxColorSpaceOptimize"), &TFxGeneric::initWithCoder<TFxColorSpaceOptimize>},
        {QStringLiteral("TFxSinBrt"), &TFxGeneric::initWithCoder<TFxSinBrt>},
        {QStringLiteral("TFxSinColor"), &TFxGeneric::initWithCoder<TFxSinColor>},
        {QStringLiteral("TFxColorCurves"), &TFxGeneric::initWithCoder<TFxColorCurves>},
        {QStringLiteral("TFxFauxIR"), &TFxGeneric::initWithCoder<TFxFauxIR>},
    };
    return classes;
}
