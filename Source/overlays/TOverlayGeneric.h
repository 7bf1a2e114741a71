#pragma once
// What blend and frame objects share (TBlendGeneric, TFrameGeneric): eight
// parameters s1 … s8 on the sliders' scale (nominally 0 to 100), three
// device-RGB colours, and a panel built from the type's registry row
// (OverlayRegistry.h). Each side names its actions, its draw operation and
// its change notification; this class does what they do.
//
// A type derives from one side, declares Q_OBJECT (its class name is its
// archive name), overrides the side's draw operation, which ends with
// postProcess, and has one row in its side's table. Panels connect by object
// name: sliders "slider1" … "slider8" follow "s1" … "s8" and send the side's
// setting action; wells "color1Well" … "color3Well" send color1changed …
// color3changed; the side's reset button resets; labels "sName1" … "sName6".

#include "effects/stack/TSliderObject.h"
#include "platform/appkit/NSColor.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class NSColorWell;
struct PanelChrome;
struct TypeDefaults;

// The red, green and blue a drawing reads from a colour (black for none);
// alpha is never read.
struct OverlayRGB {
    float red = 0, green = 0, blue = 0;
};
OverlayRGB overlayRGB(const NSColorRef& color);

class TOverlayGeneric : public TSliderObject {
    Q_OBJECT
    Q_PROPERTY(float s7 MEMBER s7 NOTIFY s7Changed)
    Q_PROPERTY(float s8 MEMBER s8 NOTIFY s8Changed)

public:
    static constexpr int kParameters = 8;
    static constexpr int kColours = 3;

    // Every field zero, nil or false; no panel yet.
    TOverlayGeneric() = default;
    ~TOverlayGeneric() override;

    // Without an interface file; not size-dependent.
    void init();
    // The panel is loaded when first asked for (view()).
    void initWithNibName(const QString& nibName, const QString& bundle = {});
    // The panel of the registry row for the interface file; an empty one
    // when no type has it.
    void loadView() override;

    // The unarchiver's factory for type T: values first, then the interface
    // file; the panel awaits completeLoad. Values that cannot be drawn (a
    // parameter that is not finite, a colour missing) take the type's defaults;
    // parameters are held to ±10,000, a hundred times the sliders' range.
    template <class T>
    static NSCodingRef initWithCoder(const KeyedCoder& coder);

    void encodeAllValues(KeyedCoder& coder) const override;
    void decodeAllValues(const KeyedCoder& coder) override;
    // The defaults of the type's registry row (its nearest ancestor's); for the
    // base classes the product word "generic" and s1 = 20. Parameters are set
    // by key, so that bound controls follow; colours are also shown in their wells.
    virtual void setDefaultValues();

    // The well's colour becomes the object's, then the change is posted.
    void color1changed(NSColorWell* sender);
    void color2changed(NSColorWell* sender);
    void color3changed(NSColorWell* sender);

    // Shows color1 … color3 in their wells.
    void completeLoad() override;
    // Posts the side's change notification with the object.
    void postChange();
    // Whether the object reshapes the composite before its mask is drawn.
    virtual bool requiresImageTransformation() const { return false; }
    // The type's panel interface file, from its registry row; null for the base classes.
    QString myNibName() const override;

    QPointer<QSlider> slider7, slider8;
    QPointer<NSColorWell> color1Well, color2Well, color3Well;
    float s7 = 0, s8 = 0;
    NSColorRef color1, color2, color3;

signals:
    void s7Changed();
    void s8Changed();

protected:
    // What tells the two sides apart.
    struct Side {
        // The title label's object name.
        const char* nameOutlet;
        // The reset button's object name, also its action's name.
        const char* resetAction;
        const char* changeNotification;
        // A new root view for the object's panel.
        std::unique_ptr<QWidget> (*makeRoot)();
    };
    virtual const Side& side() const = 0;

    // The side's setting action: posts the change.
    void settingChanged(QObject* sender);
    // The side's reset action: the defaults, then the change.
    void reset(QObject* sender);
    void viewDidLoad() override;

private:
    static NSCodingRef decoded(std::shared_ptr<TOverlayGeneric> object, TOverlayGeneric& defaults,
                               const KeyedCoder& coder);
    void applyDefaults(const TypeDefaults& defaults);
    void keepDrawableValues(TOverlayGeneric& defaults);
    void colorChanged(NSColorRef& color, NSColorWell* sender);
    std::array<float*, kParameters> parameters();
    std::array<NSColorRef*, kColours> colours();
    std::array<NSColorWell*, kColours> wells() const;
};

// The loading procedures of both sides: the panel loaded at once, the defaults
// given, and the key "myMaster" of the panel's root view set to the object, so
// that the root view can ask it for its size dependence. Nothing for nil.
void loadOverlayObject(TOverlayGeneric* object);

template <class T>
NSCodingRef TOverlayGeneric::initWithCoder(const KeyedCoder& coder)
{
    T defaults;
    return decoded(std::make_shared<T>(), defaults, coder);
}
