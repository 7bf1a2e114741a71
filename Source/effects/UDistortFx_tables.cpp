// The panels and archive classes of the UDistortFx effect types.

#include "effects/FxArchiveClasses.h"
#include "effects/FxPanelBuilder.h"
#include "effects/UDistortFx.h"
#include "platform/appkit/NSImageView.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// Turns plain literals into the QStringList a panel row holds. The bytes are read as Latin-1, so a
// label typed in UTF-8 with characters beyond ASCII would come out wrong.
QStringList labels(std::initializer_list<const char*> words)
{
    QStringList list;
    for (const char* word : words)
        list << QString::fromLatin1(word);
    return list;
}

// The map's well, which takes a dropped image, and the tiling switch.
void addDisplaceControls(QVBoxLayout* panel)
{
    // Made without a parent: the layout takes in the well and the checkbox, and Qt makes them
    // children of the widget the layout belongs to, which then deletes them.
    auto* well = new NSImageView;
    // No pointer to these controls leaves the function, so the object names are what other code
    // can find them by.
    well->setObjectName(QStringLiteral("theImageWell"));
    well->setEditable(true);
    // A fixed size keeps the layout from stretching or shrinking the well, whatever picture it
    // shows.
    well->setFixedSize(120, 90);
    panel->addWidget(well, 0, Qt::AlignHCenter);
    auto* tile = new QCheckBox(QStringLiteral("Tile"));
    tile->setObjectName(QStringLiteral("tilize"));
    panel->addWidget(tile);
}

} // namespace

const QList<FxPanelRow>& fxDistortPanelRows()
{
    // Rows are filled by position: key, title and labels, then two fields that most rows leave
    // out. Hole, whose effect uses color1, sets the fourth to 1. Displace has to write the 0 there
    // to reach the fifth, where it hands over addDisplaceControls for the controls that labels
    // cannot describe.
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxBend"), QStringLiteral("Bend"), labels({"Across", "Up", "Radius", "Angle"})},
        {QStringLiteral("fxBump"), QStringLiteral("Bump"), labels({"Across", "Up", "Radius", "Scale"})},
        {QStringLiteral("fxHole"), QStringLiteral("Hole"), labels({"Across", "Up", "Radius"}), 1},
        {QStringLiteral("fxLinearBump"), QStringLiteral("Linear Bump"),
         labels({"Across", "Up", "Radius", "Scale", "Angle"})},
        {QStringLiteral("fxPinch"), QStringLiteral("Pinch"), labels({"Across", "Up", "Radius", "Scale"})},
        {QStringLiteral("fxSplash"), QStringLiteral("Splash"), labels({"Across", "Up", "Radius"})},
        {QStringLiteral("fxTwirl"), QStringLiteral("Twirl"), labels({"Across", "Up", "Radius", "Angle"})},
        {QStringLiteral("fxVortex"), QStringLiteral("Vortex"), labels({"Across", "Up", "Radius", "Angle"})},
        {QStringLiteral("fxKaleidoscope"), QStringLiteral("Kaleidoscope"),
         labels({"Across", "Up", "Count", "Angle"})},
        {QStringLiteral("fxOpArt"), QStringLiteral("Op Art"), labels({"Across", "Up", "Scale", "Angle"})},
        {QStringLiteral("fxDisplace"), QStringLiteral("Displace"), labels({"Scale"}), 0, addDisplaceControls},
    };
    return rows;
}

// Pairs an archived class name with the function that makes the object again. These keys are the
// class names, such as TFxBend, and not the panel keys above, such as fxBend.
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
