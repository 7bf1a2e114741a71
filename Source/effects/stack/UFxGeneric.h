#pragma once
// The base of every effect, and the generic effect itself. An effect holds its
// parameters s1 … s6 (slider units, 0 to 100), owns its panel (the view, built
// from the registry row named by the type's interface file) and
// applies itself to a working bitmap in place. The data model holds its effect
// stack as a list of these.
//
// An effect type derives from TFxGeneric or TFxGenericColor, declares Q_OBJECT
// (its class name is its archive name) and has one row in its family's table
// of the registry (FxRegistry.h): its menu position and add action, panel,
// readable name, defaults and kernel. A type whose drawing is more than a
// kernel names none and overrides applyFxToContext, ending with postProcess.
// Panels connect by object name: sliders "slider1" … "slider6" follow
// "s1" … "s6" and send fxSettingChanged; labels "fxName", "sName1" … "sName6";
// buttons "moveFxUp", "moveFxDown", "removeFX" and "resetFX" send those actions.

#include "effects/stack/TSliderObject.h"
#include "platform/appkit/NSColor.h"

#include <QList>
#include <QPointer>

#include <array>
#include <memory>
#include <utility>

class NSColorWell;
struct TypeDefaults;

class TFxGeneric : public TSliderObject {
    Q_OBJECT

public:
    // Every field zero, nil or false; no panel yet.
    TFxGeneric() = default;
    ~TFxGeneric() override;

    // Sets up the panel's interface file and loads the panel at once; neither
    // size-dependent nor awaiting load completion. init: without an interface file.
    void init();
    void initWithNibName(const QString& nibName, const QString& bundle = {});
    // The panel comes from the registry row for the interface-file name; an
    // empty panel (a bare TFxBackground) when no type has it.
    void loadView() override;

    // The unarchiver's factory for type T: values first, then the panel, then
    // the size dependence of the type; the panel awaits completeLoad.
    template <class T>
    static NSCodingRef initWithCoder(const KeyedCoder& coder);

    void encodeAllValues(KeyedCoder& coder) const override;
    void decodeAllValues(const KeyedCoder& coder) override;
    // The defaults of the type's registry row (its nearest ancestor's when it
    // has none). Parameters are set by key, so that bound controls follow.
    virtual void setDefaultValues();

    // Actions of the panel's controls.
    virtual void fxSettingChanged(QObject* sender = nullptr);
    void resetFX(QObject* sender = nullptr);
    // Sent on to the view that stacks the panels (TFxStackActions), with the effect.
    void moveFxUp(QObject* sender = nullptr);
    void moveFxDown(QObject* sender = nullptr);
    void removeFX(QObject* sender = nullptr);

    void completeLoad() override;
    // Posts "fxHasChanged" with the effect as object.
    void postChange();
    // Applies the effect in place; nothing for nil. Runs the kernel of the
    // type's registry row (its nearest ancestor's), then postProcess.
    virtual void applyFxToContext(CGContext* context);
    // The type's panel interface file, from its registry row; null for the
    // generic effect (the manager names its panel) and for types without a row.
    QString myNibName() const override;

    QPointer<QLabel> fxName;

protected:
    void viewDidLoad() override;
    // The product word, the sliders in order and the size dependence.
    virtual void applyDefaults(const TypeDefaults& defaults);

private:
    static NSCodingRef decoded(std::shared_ptr<TFxGeneric> fx, TFxGeneric& probe, const KeyedCoder& coder);
};

template <class T>
NSCodingRef TFxGeneric::initWithCoder(const KeyedCoder& coder)
{
    T probe;
    return decoded(std::make_shared<T>(), probe, coder);
}

// The base of the effect types that also take colours: six colours, the
// panel's wells "color1Well" … "color6Well", and change actions for the first
// three. Kernels read the red, green and blue components.
class TFxGenericColor : public TFxGeneric {
    Q_OBJECT

public:
    TFxGenericColor() = default;
    ~TFxGenericColor() override;

    // The values of the base class, then the colours under "color1" … "color6".
    void encodeAllValues(KeyedCoder& coder) const override;
    void decodeAllValues(const KeyedCoder& coder) override;
    // Shows each colour in its well.
    void completeLoad() override;
    // Store the well's colour and post the change.
    void color1changed(NSColorWell* sender);
    void color2changed(NSColorWell* sender);
    void color3changed(NSColorWell* sender);

    QPointer<NSColorWell> color1Well, color2Well, color3Well, color4Well, color5Well, color6Well;
    NSColorRef color1, color2, color3, color4, color5, color6;

protected:
    void viewDidLoad() override;
    // The base class's defaults, then the colours in order.
    void applyDefaults(const TypeDefaults& defaults) override;
    // A new opaque colour, stored and shown in its well.
    static void setDefaultColor(NSColorRef& color, NSColorWell* well, CGFloat red, CGFloat green, CGFloat blue);

private:
    void colorChanged(NSColorRef& color, NSColorWell* sender);
    // color1 … color6, each with its well (null without one).
    std::array<std::pair<NSColorRef*, NSColorWell*>, 6> colorsWithWells();
};

using TFxGenericRef = std::shared_ptr<TFxGeneric>;
using TFxList = QList<TFxGenericRef>;
