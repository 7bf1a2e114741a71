#pragma once
// The blend and frame types, one row each: the panels, the archive allow-list,
// the two lists and every type's myNibName and defaults are read from here.
// The blend side lists its rows in UBlendObjects_table.cpp, the frame side in
// UFrameObjects_table.cpp, each in its list's order.

#include "effects/stack/TypeRegistry.h"
#include "overlays/TOverlayGeneric.h"

#include <QList>

using OverlayTypeRow = TypeRow<TOverlayGeneric>;

inline const QString kBlendFamily = QStringLiteral("Blend");
inline const QString kFrameFamily = QStringLiteral("Frame");

template <class T>
OverlayTypeRow overlayType(FxPanelRow panel, TypeDefaults defaults)
{
    return typeRow<T, TOverlayGeneric>(std::move(panel), std::move(defaults));
}

// The blend rows, then the frame rows.
const TypeRegistry<OverlayTypeRow>& overlayRegistry();
QList<OverlayTypeRow> blendTypes();
QList<OverlayTypeRow> frameTypes();

// What an archive of blend or frame objects may name: the types of the
// registry, made again by their initWithCoder:, and the colours they hold.
const NSKeyedUnarchiver::AllowedClasses& overlayArchiveClasses();

// The panel frame of a side: its title label, its reset button, eight sliders
// and three wells, on the root view makeRoot makes (a plain one for none).
PanelChrome overlayPanelChrome(const QString& nameOutlet, const QString& resetAction,
                               std::unique_ptr<QWidget> (*makeRoot)() = nullptr);

// One object of every type of the family, in table order, each made by its row
// and handed to load (panel, defaults, the panel's way back to it).
template <class Side>
QList<std::shared_ptr<Side>> overlayObjectsOf(const QString& family, void (*load)(Side*))
{
    QList<std::shared_ptr<Side>> objects;
    for (const OverlayTypeRow& row : overlayRegistry().rows()) {
        if (row.family != family)
            continue;
        auto object = std::dynamic_pointer_cast<Side>(row.make());
        load(object.get());
        objects.append(std::move(object));
    }
    return objects;
}
