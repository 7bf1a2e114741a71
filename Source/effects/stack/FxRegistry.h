#pragma once
// The effect types, one row each: the panel builder, the archive allow-list,
// the stack manager's add actions and preset sets, and every type's
// myNibName and defaults are read from here. Each family lists its rows in
// its unit's table file; a type that is not built has no row.

#include "effects/stack/TypeRegistry.h"
#include "effects/stack/UFxGeneric.h"

using FxTypeRow = TypeRow<TFxGeneric>;

template <class T>
FxTypeRow fxType(QString addAction, FxPanelRow panel, TypeDefaults defaults)
{
    return typeRow<T, TFxGeneric>(std::move(addAction), std::move(panel), std::move(defaults));
}

// Every family in turn.
const TypeRegistry<TFxGeneric>& fxRegistry();

// The families' rows, each in its unit's order.
QList<FxTypeRow> fxColorTypes();
QList<FxTypeRow> fxColorSpecialTypes();
QList<FxTypeRow> fxBlurSharpenTypes();
QList<FxTypeRow> fxStylizeTypes();
QList<FxTypeRow> fxHalftoneTypes();
QList<FxTypeRow> fxDistortTypes();
QList<FxTypeRow> fxCombinedTypes();
QList<FxTypeRow> fxOtherTypes();
