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

#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSViewController.h"
#include "platform/carbon/MacTypes.h"
#include "platform/foundation/NSCoding.h"
#include "platform/quartz/CGTypes.h"

#include <QList>
#include <QPointer>

#include <array>
#include <memory>
#include <utility>

class NSColorWell;
class QLabel;
class QSlider;
struct TypeDefaults;

class TFxGeneric : public NSViewController, public NSCoding {
    Q_OBJECT
    Q_PROPERTY(float s1 MEMBER s1 NOTIFY s1Changed)
    Q_PROPERTY(float s2 MEMBER s2 NOTIFY s2Changed)
    Q_PROPERTY(float s3 MEMBER s3 NOTIFY s3Changed)
    Q_PROPERTY(float s4 MEMBER s4 NOTIFY s4Changed)
    Q_PROPERTY(float s5 MEMBER s5 NOTIFY s5Changed)
    Q_PROPERTY(float s6 MEMBER s6 NOTIFY s6Changed)
    Q_PROPERTY(bool isSizeDependent MEMBER isSizeDependent)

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

    // The "$classname" of the effect's type.
    QString archiveClassName() const override;
    // Warns by a sheet when the type does not name its interface file, then
    // encodes the values in every case.
    void encodeWithCoder(KeyedCoder& coder) const override;
    // The unarchiver's factory for type T: values first, then the panel, then
    // the size dependence of the type; the panel awaits completeLoad.
    template <class T>
    static NSCodingRef initWithCoder(const KeyedCoder& coder);

    virtual void encodeAllValues(KeyedCoder& coder) const;
    virtual void decodeAllValues(const KeyedCoder& coder);
    // The defaults of the type's registry row (its nearest ancestor's when it
    // has none). Parameters are set by key, so that bound controls follow.
    virtual void setDefaultValues();
    UInt32 getProductID() const { return 1402; }
    virtual void setUpMyInterface() {}

    // Actions of the panel's controls.
    virtual void fxSettingChanged(QObject* sender = nullptr);
    void resetFX(QObject* sender = nullptr);
    // Sent on to the view that stacks the panels (TFxStackActions), with the effect.
    void moveFxUp(QObject* sender = nullptr);
    void moveFxDown(QObject* sender = nullptr);
    void removeFX(QObject* sender = nullptr);

    // After the manager has placed the panel: completeLoad when the values were decoded.
    virtual void completeInit();
    virtual void completeLoad();
    // Posts "fxHasChanged" with the effect as object.
    void postChange();
    virtual void postProcess(CGContext* context);
    // Applies the effect in place; nothing for nil. Runs the kernel of the
    // type's registry row (its nearest ancestor's), then postProcess.
    virtual void applyFxToContext(CGContext* context);
    // The type's panel interface file, from its registry row; null for the
    // generic effect (the manager names its panel) and for types without a row.
    virtual QString myNibName() const;

    QPointer<QLabel> fxName;
    QPointer<QSlider> slider1, slider2, slider3, slider4, slider5, slider6;
    QPointer<QLabel> sName1, sName2, sName3, sName4, sName5, sName6;
    float s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0;
    QString myProductname;
    QPointer<QObject> myAnimator;
    bool isSizeDependent = false;
    bool requiresLoadCompletion = false;

signals:
    void s1Changed();
    void s2Changed();
    void s3Changed();
    void s4Changed();
    void s5Changed();
    void s6Changed();

protected:
    void viewDidLoad() override;
    // Sets a parameter or field by key, as a bound control would see it.
    void setValueForKey(const char* key, const QVariant& value);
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
