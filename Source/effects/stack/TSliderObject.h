#pragma once
// What effects (TFxGeneric) and blend and frame objects (TOverlayGeneric)
// share: the parameters s1 … s6 on the sliders' scale, set by key so that
// bound controls follow, the panel's sliders and labels, the product word and
// the completion of a decoded object's panel. The archive names the object's
// own class; this class adds no key of its own.

#include "platform/appkit/NSViewController.h"
#include "platform/core/MacTypes.h"
#include "platform/foundation/NSCoding.h"
#include "platform/quartz/CGTypes.h"

#include <QPointer>
#include <QString>

class QLabel;
class QSlider;

class TSliderObject : public NSViewController, public NSCoding {
    Q_OBJECT
    Q_PROPERTY(float s1 MEMBER s1 NOTIFY s1Changed)
    Q_PROPERTY(float s2 MEMBER s2 NOTIFY s2Changed)
    Q_PROPERTY(float s3 MEMBER s3 NOTIFY s3Changed)
    Q_PROPERTY(float s4 MEMBER s4 NOTIFY s4Changed)
    Q_PROPERTY(float s5 MEMBER s5 NOTIFY s5Changed)
    Q_PROPERTY(float s6 MEMBER s6 NOTIFY s6Changed)
    Q_PROPERTY(bool isSizeDependent MEMBER isSizeDependent)

public:
    ~TSliderObject() override;

    // The "$classname" of the object's type.
    QString archiveClassName() const override;
    // Warns by a sheet when the type does not name its interface file, then
    // encodes the values in every case.
    void encodeWithCoder(KeyedCoder& coder) const override;

    virtual void encodeAllValues(KeyedCoder& coder) const = 0;
    virtual void decodeAllValues(const KeyedCoder& coder) = 0;
    UInt32 getProductID() const { return 1402; }
    virtual void setUpMyInterface() {}

    // After the manager has placed the panel: completeLoad when the values were decoded.
    virtual void completeInit();
    virtual void completeLoad() = 0;
    // Run after every drawing; empty.
    virtual void postProcess(CGContext* context);
    // The type's panel interface file, from its registry row.
    virtual QString myNibName() const = 0;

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
    // Every field zero, nil or false; no panel yet.
    TSliderObject() = default;

    // Sets a parameter or field by key, as a bound control would see it.
    void setValueForKey(const char* key, const QVariant& value);
};
