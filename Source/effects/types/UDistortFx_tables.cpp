// The panels and archive classes of the UDistortFx effect types.

#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/FxPanelBuilder.h"
#include "effects/types/UDistortFx.h"
#include "platform/appkit/NSImageView.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// The map's well, which takes a dropped image, and the tiling switch.
void addDisplaceControls(QVBoxLayout* panel)
{
    auto* well = new NSImageView;
    well->setObjectName(QStringLiteral("theImageWell"));
    well->setEditable(true);
    well->setFixedSize(120, 90);
    panel->addWidget(well, 0, Qt::AlignHCenter);
    auto* tile = new QCheckBox(QStringLiteral("Tile"));
    tile->setObjectName(QStringLiteral("tilize"));
    panel->addWidget(tile);
}

} // namespace

const QList<FxPanelRow>& fxDistortPanelRows()
{
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxBend"), QStringLiteral("Bend"), fxSliderLabels({"Across", "Up", "Radius", "Angle"})},
        {QStringLiteral("fxBump"), QStringLiteral("Bump"), fxSliderLabels({"Across", "Up", "Radius", "Scale"})},
        {QStringLiteral("fxHole"), QStringLiteral("Hole"), fxSliderLabels({"Across", "Up", "Radius"}), 1},
        {QStringLiteral("fxLinearBump"), QStringLiteral("Linear Bump"),
         fxSliderLabels({"Across", "Up", "Radius", "Scale", "Angle"})},
        {QStringLiteral("fxPinch"), QStringLiteral("Pinch"), fxSliderLabels({"Across", "Up", "Radius", "Scale"})},
        {QStringLiteral("fxSplash"), QStringLiteral("Splash"), fxSliderLabels({"Across", "Up", "Radius"})},
        {QStringLiteral("fxTwirl"), QStringLiteral("Twirl"), fxSliderLabels({"Across", "Up", "Radius", "Angle"})},
        {QStringLiteral("fxVortex"), QStringLiteral("Vortex"), fxSliderLabels({"Across", "Up", "Radius", "Angle"})},
        {QStringLiteral("fxKaleidoscope"), QStringLiteral("Kaleidoscope"),
         fxSliderLabels({"Across", "Up", "Count", "Angle"})},
        {QStringLiteral("fxOpArt"), QStringLiteral("Op Art"), fxSliderLabels({"Across", "Up", "Scale", "Angle"})},
        {QStringLiteral("fxDisplace"), QStringLiteral("Displace"), fxSliderLabels({"Scale"}), 0, addDisplaceControls},
    };
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxDistortArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("TFxBend"), &TFxGeneric::initWithCoder<TFxBend>},
        {QStringLiteral("TFxBump"), &TFxGeneric::initWithCoder<TFxBump>},
        {QStringLiteral("TFxHole"), &TFxGeneric::initWithCoder<TFxHole>},
        {QStringLiteral("TFxLinearBump"), &TFxGeneric::initWithCoder<TFxLinearBump>},
        {QStringLiteral("TFxPinch"), &TFxGeneric::initWithCoder<TFxPinch>},
        {QStringLiteral("TFxSplash"), &TFxGeneric::initWithCoder<TFxSplash>},
        {QStringLiteral("TFxTwirl"), &TFxGeneric::initWithCoder<TFxTwirl>},
        {QStringLiteral("TFxVortex"), &TFxGeneric::initWithCoder<TFxVortex>},
        {QStringLiteral("TFxKaleidoscope"), &TFxGeneric::initWithCoder<TFxKaleidoscope>},
        {QStringLiteral("TFxOpArt"), &TFxGeneric::initWithCoder<TFxOpArt>},
        {QStringLiteral("TFxDisplace"), &TFxGeneric::initWithCoder<TFxDisplace>},
    };
    return classes;
}
