#pragma once
// The effect types, one row each: the panel builder, the archive allow-list,
// the stack manager's add menu and preset sets, and every type's myNibName and
// defaults are read from here. Each family lists its rows in its unit's table
// file; a type that is not built has no row.

#include "effects/stack/TypeRegistry.h"
#include "effects/stack/UFxGeneric.h"

#include <QStringList>

struct FxTypeRow : TypeRow<TFxGeneric> {
    // Where the add action stands in the stack manager's add menu, which lists
    // the actions by ascending position; each position is one row's.
    int menuPosition = 0;
    // The selector of the stack manager's add action; empty for none.
    QString addAction{};
};

template <class T>
FxTypeRow fxType(int menuPosition, QString addAction, FxPanelRow panel, TypeDefaults defaults)
{
    return {typeRow<T, TFxGeneric>(std::move(panel), std::move(defaults)), menuPosition, std::move(addAction)};
}

// A type that the add menu does not list.
template <class T>
FxTypeRow fxType(FxPanelRow panel, TypeDefaults defaults)
{
    return {typeRow<T, TFxGeneric>(std::move(panel), std::move(defaults))};
}

class FxRegistry : public TypeRegistry<FxTypeRow> {
public:
    using TypeRegistry::TypeRegistry;

    // Null when no row has the selector; an empty one finds nothing.
    const FxTypeRow* byAddAction(const QString& selector) const;
    // The add actions by their menu positions.
    QStringList addMenu() const;
};

// Every family in turn.
const FxRegistry& fxRegistry();

// The families' rows, each in its unit's order.
QList<FxTypeRow> fxColorTypes();
QList<FxTypeRow> fxColorSpecialTypes();
QList<FxTypeRow> fxBlurSharpenTypes();
QList<FxTypeRow> fxStylizeTypes();
QList<FxTypeRow> fxHalftoneTypes();
QList<FxTypeRow> fxDistortTypes();
QList<FxTypeRow> fxCombinedTypes();
QList<FxTypeRow> fxOtherTypes();
