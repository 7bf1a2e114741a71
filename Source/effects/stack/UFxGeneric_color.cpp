/*
 * Adds six colours to an effect's archive, defaults and panel. Each override calls the base class
 * first where the sliders' values are concerned, then handles the colours in order. A colour
 * picked in one of the first three wells is stored by colorChanged and announced through
 * postChange. Decoding fills only the colour fields, and completeLoad later copies them into the
 * wells.
 */
#include "effects/stack/UFxGeneric.h"

#include "effects/stack/TypeRegistry.h"
#include "platform/appkit/NSColorWell.h"
#include "platform/foundation/KeyedCoder.h"

#include <array>

namespace {

// Index 0 gives "color1". The same text is the archive key and, with "Well" added, the object name
// of the well.
QString colorKey(std::size_t index) { return QStringLiteral("color%1").arg(index + 1); }

} // namespace

TFxGenericColor::~TFxGenericColor() = default;

void TFxGenericColor::encodeAllValues(KeyedCoder& coder) const
{
    TFxGeneric::encodeAllValues(coder);
    const std::array<const NSColorRef*, 6> colors{&color1, &color2, &color3, &color4, &color5, &color6};
    // A colour that is not set is still written under its key, as an empty value.
    for (std::size_t i = 0; i < colors.size(); ++i)
        coder.encodeObject(colorKey(i), *colors[i] ? QVariant::fromValue(NSCodingRef(*colors[i])) : QVariant());
}

void TFxGenericColor::decodeAllValues(const KeyedCoder& coder)
{
    TFxGeneric::decodeAllValues(coder);
    const std::array<NSColorRef*, 6> colors{&color1, &color2, &color3, &color4, &color5, &color6};
    for (std::size_t i = 0; i < colors.size(); ++i)
        *colors[i] = decodeObjectOfClass<NSColor>(coder, colorKey(i));
}

// The pairs point into this object and hold the wells as plain pointers, so the array is built
// anew for each use and should not be kept: a well deleted later would not be cleared in it.
std::array<std::pair<NSColorRef*, NSColorWell*>, 6> TFxGenericColor::colorsWithWells()
{
    return {{
        {&color1, color1Well},
        {&color2, color2Well},
        {&color3, color3Well},
        {&color4, color4Well},
        {&color5, color5Well},
        {&color6, color6Well},
    }};
}

void TFxGenericColor::completeLoad()
{
    for (const auto& [color, well] : colorsWithWells())
        if (well)
            well->setColor(*color);
}

void TFxGenericColor::color1changed(NSColorWell* sender) { colorChanged(color1, sender); }

void TFxGenericColor::color2changed(NSColorWell* sender) { colorChanged(color2, sender); }

void TFxGenericColor::color3changed(NSColorWell* sender) { colorChanged(color3, sender); }

void TFxGenericColor::colorChanged(NSColorRef& color, NSColorWell* sender)
{
    // Without a well or a chosen colour the old colour stays and nothing is posted.
    if (!sender || !sender->color())
        return;
    color = sender->color();
    // Posts directly, so an override of fxSettingChanged does not see colour changes.
    postChange();
}

void TFxGenericColor::viewDidLoad()
{
    TFxGeneric::viewDidLoad();
    const std::array<QPointer<NSColorWell>*, 6> wells{&color1Well, &color2Well, &color3Well,
                                                      &color4Well, &color5Well, &color6Well};
    for (std::size_t i = 0; i < wells.size(); ++i)
        *wells[i] = outlet<NSColorWell>(colorKey(i) + QStringLiteral("Well"));
    // All six wells are looked up above, but only the first three get an action; wells 4 to 6
    // display their colours without reporting a choice.
    const std::array<void (TFxGenericColor::*)(NSColorWell*), 3> actions{
        &TFxGenericColor::color1changed, &TFxGenericColor::color2changed, &TFxGenericColor::color3changed};
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (NSColorWell* well = *wells[i])
            connect(well, &NSColorWell::colorChosen, this,
                    [this, well, action = actions[i]] { (this->*action)(well); });
}

void TFxGenericColor::applyDefaults(const TypeDefaults& defaults)
{
    TFxGeneric::applyDefaults(defaults);
    const auto colors = colorsWithWells();
    // Colours beyond the sixth are ignored, and those without a default keep their value.
    for (std::size_t i = 0; i < std::min(std::size_t(defaults.colours.size()), colors.size()); ++i) {
        const DefaultColour& colour = defaults.colours.at(qsizetype(i));
        setDefaultColor(*colors[i].first, colors[i].second, colour.red, colour.green, colour.blue);
    }
}

void TFxGenericColor::setDefaultColor(NSColorRef& color, NSColorWell* well, CGFloat red, CGFloat green, CGFloat blue)
{
    color = NSColor::colorWithDeviceRed(red, green, blue, 1);
    // The probe used in decoding has no panel, so there the colour is only stored.
    if (well)
        well->setColor(color);
}
