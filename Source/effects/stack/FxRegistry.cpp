/*
 * Joins the families' rows into one registry and answers queries about the add actions. The
 * registry is built on first use and stays constant; its rows follow the order in which the
 * families are listed.
 */
#include "effects/stack/FxRegistry.h"

#include <algorithm>

const FxRegistry& fxRegistry()
{
    static const FxRegistry registry([] {
        QList<FxTypeRow> rows;
        for (const QList<FxTypeRow>& family :
             {fxColorTypes(), fxColorSpecialTypes(), fxBlurSharpenTypes(), fxStylizeTypes(), fxHalftoneTypes(),
              fxDistortTypes(), fxCombinedTypes(), fxOtherTypes()})
            rows += family;
        return rows;
    }());
    return registry;
}

const FxTypeRow* FxRegistry::byAddAction(const QString& selector) const
{
    // Rows outside the add menu hold an empty addAction, so without this test an empty selector
    // would match one of them.
    return selector.isEmpty() ? nullptr : findIf([&](const FxTypeRow& r) { return r.addAction == selector; });
}

QStringList FxRegistry::addMenu() const
{
    QList<const FxTypeRow*> listed;
    for (const FxTypeRow& row : rows())
        if (!row.addAction.isEmpty())
            listed.append(&row);
    // Sorts pointers, so the registry's rows keep their own order; positions 3, 1, 2 are listed as
    // 1, 2, 3.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const FxTypeRow* a, const FxTypeRow* b) { return a->menuPosition < b->menuPosition; });
    QStringList selectors;
    for (const FxTypeRow* row : listed)
        selectors.append(row->addAction);
    return selectors;
}
