/*
 * Runs an effect from its registry row: the row supplies the panel, the defaults and the kernel.
 * Loading the panel ties each slider to a parameter, and a moved slider ends in postChange, whose
 * notification tells listeners that the effect has changed. Decoding fills the parameters before
 * the panel exists and leaves the object waiting for completeLoad. The move and remove buttons are
 * passed on to the panel's parent widget.
 */
#include "effects/stack/UFxGeneric.h"

#include "effects/stack/FxPanelBuilder.h"
#include "effects/stack/FxRegistry.h"
#include "effects/stack/TFxBackground.h"
#include "effects/stack/TFxStackActions.h"
#include "platform/appkit/NSKeyValueBinding.h"
#include "platform/foundation/KeyedCoder.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/quartz/CGContext.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// These are property names and archive keys at once, so renaming one also changes what is read
// from archives. The position counts too: entry 0 belongs to slider1, sName1 and the first
// default.
const std::array<const char*, 6> kParameterKeys{"s1", "s2", "s3", "s4", "s5", "s6"};

// A damaged archive's values are held to the sliders' range; NaN reads as 0.
float sliderValue(float decoded) { return std::isnan(decoded) ? 0.0f : std::clamp(decoded, 0.0f, 100.0f); }

// Only the direct parent is asked. Without a panel, a parent or a parent that implements the
// interface the result is null, and the buttons do nothing.
TFxStackActions* stackOf(QWidget* panel)
{
    return panel ? dynamic_cast<TFxStackActions*>(panel->parentWidget()) : nullptr;
}

} // namespace

TFxGeneric::~TFxGeneric() = default;

void TFxGeneric::init() { initWithNibName(QString()); }

void TFxGeneric::initWithNibName(const QString& nibName, const QString& bundle)
{
    NSViewController::initWithNibName(nibName, bundle);
    isSizeDependent = false;
    requiresLoadCompletion = false;
    // Asking for the view loads the panel now instead of at its first use.
    view();
}

void TFxGeneric::loadView()
{
    std::unique_ptr<QWidget> panel = buildFxPanel(nibName());
    setView(panel ? std::move(panel) : std::make_unique<TFxBackground>());
}

NSCodingRef TFxGeneric::decoded(std::shared_ptr<TFxGeneric> fx, TFxGeneric& probe, const KeyedCoder& coder)
{
    // No slider is connected yet, so setting the values posts no change.
    fx->decodeAllValues(coder);
    fx->initWithNibName(fx->myNibName());
    // The size dependence belongs to the type: its defaults tell it.
    probe.setDefaultValues();
    // This has to follow initWithNibName, which clears both flags. The defaults went to the probe
    // because applying them to fx would overwrite the parameters just decoded.
    fx->isSizeDependent = probe.isSizeDependent;
    fx->requiresLoadCompletion = true;
    return fx;
}

void TFxGeneric::encodeAllValues(KeyedCoder& coder) const
{
    for (const char* key : kParameterKeys)
        coder.encodeFloat(QString::fromLatin1(key), property(key).toFloat());
}

void TFxGeneric::decodeAllValues(const KeyedCoder& coder)
{
    for (const char* key : kParameterKeys)
        setValueForKey(key, sliderValue(coder.decodeFloat(QString::fromLatin1(key))));
}

void TFxGeneric::setDefaultValues()
{
    if (const FxTypeRow* row = fxRegistry().byClass(metaObject()))
        applyDefaults(row->defaults);
}

void TFxGeneric::applyDefaults(const TypeDefaults& defaults)
{
    myProductname = defaults.productName;
    // Surplus defaults are ignored and missing ones leave their parameters alone: a list of 50,
    // 50, 12 sets s1 to s3 and keeps s4 to s6.
    for (qsizetype i = 0; i < std::min(defaults.sliders.size(), qsizetype(kParameterKeys.size())); ++i)
        setValueForKey(kParameterKeys[std::size_t(i)], defaults.sliders.at(i));
    isSizeDependent = defaults.sizeDependent;
}

QString TFxGeneric::myNibName() const
{
    // The generic effect answers none: the manager names its panel.
    if (metaObject() == &staticMetaObject)
        return {};
    // The lookup is by exact class, unlike the one for defaults and kernels, so a subclass without
    // a row gets null and not its ancestor's panel. A null name makes encodeWithCoder show its
    // sheet.
    const FxTypeRow* row = fxRegistry().byClassName(archiveClassName());
    return row ? row->panel.nibName : QString();
}

void TFxGeneric::fxSettingChanged(QObject*) { postChange(); }

void TFxGeneric::resetFX(QObject* sender)
{
    setDefaultValues();
    // Announced even if no slider moved, for instance when the reset changed only colours.
    fxSettingChanged(sender);
}

void TFxGeneric::moveFxUp(QObject*)
{
    if (TFxStackActions* stack = stackOf(viewIfLoaded()))
        stack->moveFxUp(this);
}

void TFxGeneric::moveFxDown(QObject*)
{
    if (TFxStackActions* stack = stackOf(viewIfLoaded()))
        stack->moveFxDown(this);
}

void TFxGeneric::removeFX(QObject*)
{
    if (TFxStackActions* stack = stackOf(viewIfLoaded()))
        stack->removeFX(this);
}

void TFxGeneric::completeLoad() { requiresLoadCompletion = false; }

void TFxGeneric::postChange() { NSNotificationCenter::defaultCenter().post(QStringLiteral("fxHasChanged"), this); }

void TFxGeneric::applyFxToContext(CGContext* context)
{
    // A row may have no kernel; postProcess still runs.
    if (const FxTypeRow* row = fxRegistry().byClass(metaObject()); row && row->kernel)
        row->kernel(context, *this);
    postProcess(context);
}

void TFxGeneric::viewDidLoad()
{
    fxName = outlet<QLabel>(QStringLiteral("fxName"));
    const std::array<QPointer<QSlider>*, 6> sliders{&slider1, &slider2, &slider3, &slider4, &slider5, &slider6};
    const std::array<QPointer<QLabel>*, 6> labels{&sName1, &sName2, &sName3, &sName4, &sName5, &sName6};
    // Index 0 finds "slider1" and "sName1" and binds "s1". A panel may lack some of them; a slider
    // that is not found is skipped.
    for (std::size_t i = 0; i < kParameterKeys.size(); ++i) {
        *sliders[i] = outlet<QSlider>(QStringLiteral("slider%1").arg(i + 1));
        *labels[i] = outlet<QLabel>(QStringLiteral("sName%1").arg(i + 1));
        if (QSlider* slider = *sliders[i]) {
            // The value is stored before the action announces it.
            bindSliderValue(slider, this, kParameterKeys[i], 1.0);
            connect(slider, &QSlider::valueChanged, this, [this, slider] { fxSettingChanged(slider); });
        }
    }
    const std::array<std::pair<const char*, void (TFxGeneric::*)(QObject*)>, 4> actions{{
        {"moveFxUp", &TFxGeneric::moveFxUp},
        {"moveFxDown", &TFxGeneric::moveFxDown},
        {"removeFX", &TFxGeneric::removeFX},
        {"resetFX", &TFxGeneric::resetFX},
    }};
    // The capture action = action makes a copy, because a structured binding cannot be captured by
    // its plain name before C++20.
    for (const auto& [name, action] : actions)
        if (QAbstractButton* button = outlet<QAbstractButton>(QString::fromLatin1(name)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, button, action = action] { (this->*action)(button); });
}
