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

#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSViewController.h"
#include "platform/carbon/MacTypes.h"
#include "platform/foundation/NSCoding.h"
#include "platform/quartz/CGTypes.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class NSColorWell;
class QLabel;
class QSlider;
struct PanelChrome;
struct TypeDefaults;

// The red, green and blue a drawing reads from a colour (black for none);
// alpha is never read.
struct OverlayRGB {
    float red = 0, green = 0, blue = 0;
};
OverlayRGB overlayRGB(const NSColorRef& color);

class TOverlayGeneric : public NSViewController, public NSCoding {
    Q_OBJECT
    Q_PROPERTY(float s1 MEMBER s1 NOTIFY s1Changed)
    Q_PROPERTY(float s2 MEMBER s2 NOTIFY s2Changed)
    Q_PROPERTY(float s3 MEMBER s3 NOTIFY s3Changed)
    Q_PROPERTY(float s4 MEMBER s4 NOTIFY s4Changed)
    Q_PROPERTY(float s5 MEMBER s5 NOTIFY s5Changed)
    Q_PROPERTY(float s6 MEMBER s6 NOTIFY s6Changed)
    Q_PROPERTY(float s7 MEMBER s7 NOTIFY s7Changed)
    Q_PROPERTY(float s8 MEMBER s8 NOTIFY s8Changed)
    Q_PROPERTY(bool isSizeDependent MEMBER isSizeDependent)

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

    // The "$classname" of the object's type.
    QString archiveClassName() const override;
    // Warns by a sheet when the type does not name its interface file, then
    // encodes the values in every case.
    void encodeWithCoder(KeyedCoder& coder) const override;
    // The unarchiver's factory for type T: values first, then the interface
    // file; the panel awaits completeLoad. Values that cannot be drawn (a
    // parameter that is not finite, a colour missing) take the type's defaults;
    // parameters are held to ±10,000, a hundred times the sliders' range.
    template <class T>
    static NSCodingRef initWithCoder(const KeyedCoder& coder);

    virtual void encodeAllValues(KeyedCoder& coder) const;
    virtual void decodeAllValues(const KeyedCoder& coder);
    // The defaults of the type's registry row (its nearest ancestor's); for the
    // base classes the product word "generic" and s1 = 20. Parameters are set
    // by key, so that bound controls follow; colours are also shown in their wells.
    virtual void setDefaultValues();
    UInt32 getProductID() const { return 1402; }
    virtual void setUpMyInterface() {}

    // The well's colour becomes the object's, then the change is posted.
    void color1changed(NSColorWell* sender);
    void color2changed(NSColorWell* sender);
    void color3changed(NSColorWell* sender);

    // After the manager has placed the panel: completeLoad when the values were decoded.
    virtual void completeInit();
    // Shows color1 … color3 in their wells.
    virtual void completeLoad();
    // Posts the side's change notification with the object.
    void postChange();
    // Run after every drawing and transformation; empty.
    virtual void postProcess(CGContext* context);
    // Whether the object reshapes the composite before its mask is drawn.
    virtual bool requiresImageTransformation() const { return false; }
    // The type's panel interface file, from its registry row; null for the base classes.
    virtual QString myNibName() const;

    QPointer<QSlider> slider1, slider2, slider3, slider4, slider5, slider6, slider7, slider8;
    QPointer<NSColorWell> color1Well, color2Well, color3Well;
    QPointer<QLabel> sName1, sName2, sName3, sName4, sName5, sName6;
    float s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0, s8 = 0;
    NSColorRef color1, color2, color3;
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
    // Sets a parameter or field by key, as a bound control would see it.
    void setValueForKey(const char* key, const QVariant& value);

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
