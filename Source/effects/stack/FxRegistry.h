#pragma once
// The effect types, one row each: the panel builder, the archive allow-list,
// the stack manager's add menu and preset sets, and every type's myNibName and
// defaults are read from here. Each family lists its rows in its unit's table
// file; a type that is not built has no row.

#include "effects/stack/TypeRegistry.h"
#include "effects/stack/UFxGeneric.h"

#include <QStringList>

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

// The drawing of a type that is its kernel alone: TFxGeneric's
// applyFxToContext calls it with the effect, then postProcess.
using FxKernel = void (*)(CGContext* context, const TFxGeneric& fx);

struct FxTypeRow : TypeRow<TFxGeneric> {
    // Where the add action stands in the stack manager's add menu, which lists
    // the actions by ascending position; each position is one row's.
    int menuPosition = 0;
    // The selector of the stack manager's add action; empty for none.
    QString addAction{};
    // Null for a type whose class draws it.
    FxKernel kernel = nullptr;
};

// Whether T, or a class between it and TFxGeneric, overrides applyFxToContext.
template <class T>
inline constexpr bool kDrawsItself = !std::is_same_v<decltype(&T::applyFxToContext), void (TFxGeneric::*)(CGContext*)>;

// A type whose class draws it.
template <class T>
FxTypeRow fxType(int menuPosition, QString addAction, FxPanelRow panel, TypeDefaults defaults)
{
    static_assert(kDrawsItself<T>, "a type that does not draw itself names its kernel");
    return {typeRow<T, TFxGeneric>(std::move(panel), std::move(defaults)), menuPosition, std::move(addAction)};
}

// A type whose drawing is its kernel.
template <class T>
FxTypeRow fxType(int menuPosition, QString addAction, FxPanelRow panel, TypeDefaults defaults, FxKernel kernel)
{
    static_assert(!kDrawsItself<T>, "a type that draws itself would never run its kernel");
    return {typeRow<T, TFxGeneric>(std::move(panel), std::move(defaults)), menuPosition, std::move(addAction), kernel};
}

// A type whose drawing is its kernel, not listed in the add menu.
template <class T>
FxTypeRow fxType(FxPanelRow panel, TypeDefaults defaults, FxKernel kernel)
{
    static_assert(!kDrawsItself<T>, "a type that draws itself would never run its kernel");
    return {typeRow<T, TFxGeneric>(std::move(panel), std::move(defaults)), 0, {}, kernel};
}

template <class... Values>
constexpr std::size_t kernelParameterCount(void (*)(CGContext*, Values...))
{
    return sizeof...(Values);
}

template <auto kernel, std::size_t... slider>
void callWithSliders(CGContext* context, const std::array<float, 6>& sliders, std::index_sequence<slider...>)
{
    kernel(context, sliders[slider]...);
}

// The kernel given s1, s2, … in order, as many as it takes.
template <auto kernel>
void sliderKernel(CGContext* context, const TFxGeneric& fx)
{
    callWithSliders<kernel>(context, {fx.s1, fx.s2, fx.s3, fx.s4, fx.s5, fx.s6},
                            std::make_index_sequence<kernelParameterCount(kernel)>());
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
