/*
 * Carries blend and frame objects from creation to change notice. The registry row supplies the
 * panel and the defaults, viewDidLoad ties the controls to the values, and a user's edit ends in
 * postChange. Objects from an archive take another path: their values are decoded and repaired
 * before a panel exists, so completeLoad has to show the colours later. Keys, fields, sliders and
 * wells are matched by array position, so their orders must agree.
 */
#include "overlays/TOverlayGeneric.h"

#include "overlays/OverlayRegistry.h"
#include "platform/appkit/NSColorWell.h"
#include "platform/appkit/NSKeyValueBinding.h"
#include "platform/foundation/KeyedCoder.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/quartz/CGContext.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// Each string is at once the property name, the archive key and the key a slider is bound to, so
// renaming one also cuts off the values in existing archives.
const std::array<const char*, TOverlayGeneric::kParameters> kParameterKeys{"s1", "s2", "s3", "s4",
                                                                           "s5", "s6", "s7", "s8"};

// Index 0 gives "color1", which is the archive key and, with "Well" appended, the object name of
// the well.
QString colorKey(std::size_t index) { return QStringLiteral("color%1").arg(index + 1); }

// A hundred times the sliders' range: far enough for any look, near enough
// that the drawing's arithmetic keeps its precision.
constexpr float kDecodedParameterLimit = 10000;

} // namespace

OverlayRGB overlayRGB(const NSColorRef& color)
{
    if (!color)
        return {};
    return {float(color->redComponent()), float(color->greenComponent()), float(color->blueComponent())};
}

void loadOverlayObject(TOverlayGeneric* object)
{
    if (!object)
        return;
    // The defaults come after the panel because applyDefaults can show colours only in wells that
    // have already been found.
    object->loadView();
    object->setDefaultValues();
    object->view()->setProperty("myMaster", QVariant::fromValue(static_cast<QObject*>(object)));
}

TOverlayGeneric::~TOverlayGeneric() = default;

void TOverlayGeneric::init() { initWithNibName(QString()); }

void TOverlayGeneric::initWithNibName(const QString& nibName, const QString& bundle)
{
    NSViewController::initWithNibName(nibName, bundle);
    isSizeDependent = false;
}

void TOverlayGeneric::loadView()
{
    // After init() alone the name is empty, so the lookup is skipped and the object gets a bare
    // widget.
    const OverlayTypeRow* row = nibName().isEmpty() ? nullptr : overlayRegistry().byNibName(nibName());
    if (!row) {
        setView(std::make_unique<QWidget>());
        return;
    }
    setView(buildPanel(row->panel, overlayPanelChrome(QString::fromLatin1(side().nameOutlet),
                                                      QString::fromLatin1(side().resetAction), side().makeRoot)));
}

NSCodingRef TOverlayGeneric::decoded(std::shared_ptr<TOverlayGeneric> object, TOverlayGeneric& defaults,
                                     const KeyedCoder& coder)
{
    // init() leaves the interface name empty while values are decoded and repaired; the type's
    // real name is set only afterwards, so the panel is built over values that can be drawn.
    object->init();
    object->decodeAllValues(coder);
    defaults.setDefaultValues();
    object->keepDrawableValues(defaults);
    object->initWithNibName(object->myNibName());
    object->requiresLoadCompletion = true;
    return object;
}

void TOverlayGeneric::keepDrawableValues(TOverlayGeneric& defaults)
{
    // The range of the sliders is only nominal: a value beyond it is held to a wide one.
    const auto mine = parameters();
    const auto theirs = defaults.parameters();
    // The finite test must come first: std::clamp would pass NaN through and turn infinity into
    // the limit. So 25000 becomes 10000, -3 stays, and NaN or infinity takes the value from
    // defaults, which must already have been filled.
    for (std::size_t i = 0; i < mine.size(); ++i)
        setValueForKey(kParameterKeys[i], std::isfinite(*mine[i])
                                              ? std::clamp(*mine[i], -kDecodedParameterLimit, kDecodedParameterLimit)
                                              : *theirs[i]);
    const auto myColours = colours();
    const auto theirColours = defaults.colours();
    for (std::size_t i = 0; i < myColours.size(); ++i)
        if (!*myColours[i])
            *myColours[i] = *theirColours[i];
}

void TOverlayGeneric::encodeAllValues(KeyedCoder& coder) const
{
    for (const char* key : kParameterKeys)
        coder.encodeFloat(QString::fromLatin1(key), property(key).toFloat());
    // The fields are listed again because colours() is not const; the order must stay the same,
    // since the position picks the key. A null colour is encoded as an empty variant.
    const std::array<const NSColorRef*, kColours> held{&color1, &color2, &color3};
    for (std::size_t i = 0; i < held.size(); ++i)
        coder.encodeObject(colorKey(i), *held[i] ? QVariant::fromValue(NSCodingRef(*held[i])) : QVariant());
}

void TOverlayGeneric::decodeAllValues(const KeyedCoder& coder)
{
    for (const char* key : kParameterKeys)
        setValueForKey(key, coder.decodeFloat(QString::fromLatin1(key)));
    // The colours go straight into the fields and the wells are left alone.
    const auto held = colours();
    for (std::size_t i = 0; i < held.size(); ++i)
        *held[i] = decodeObjectOfClass<NSColor>(coder, colorKey(i));
}

void TOverlayGeneric::setDefaultValues()
{
    if (const OverlayTypeRow* row = overlayRegistry().byClass(metaObject())) {
        applyDefaults(row->defaults);
        return;
    }
    // Without a row only these three members are set; the other parameters and the colours keep
    // what they had.
    myProductname = QStringLiteral("generic");
    setValueForKey("s1", 20.0f);
    isSizeDependent = false;
}

void TOverlayGeneric::applyDefaults(const TypeDefaults& defaults)
{
    myProductname = defaults.productName;
    // A row may list fewer values than there are parameters: with five, s1 to s5 are set and s6 to
    // s8 stay as they are. Surplus entries are ignored, and the colours below follow the same
    // rule.
    for (qsizetype i = 0; i < std::min(defaults.sliders.size(), qsizetype(kParameters)); ++i)
        setValueForKey(kParameterKeys[std::size_t(i)], defaults.sliders.at(i));
    const auto held = colours();
    const auto shown = wells();
    for (std::size_t i = 0; i < std::min(std::size_t(defaults.colours.size()), held.size()); ++i) {
        const DefaultColour& c = defaults.colours.at(qsizetype(i));
        *held[i] = NSColor::colorWithDeviceRed(c.red, c.green, c.blue, 1);
        if (shown[i])
            shown[i]->setColor(*held[i]);
    }
    isSizeDependent = defaults.sizeDependent;
}

QString TOverlayGeneric::myNibName() const
{
    const OverlayTypeRow* row = overlayRegistry().byClassName(archiveClassName());
    return row ? row->panel.nibName : QString();
}

void TOverlayGeneric::settingChanged(QObject*) { postChange(); }

void TOverlayGeneric::reset(QObject*)
{
    // applyDefaults posts nothing itself, so the closing post announces the new colours once all
    // the values are in place.
    setDefaultValues();
    postChange();
}

void TOverlayGeneric::color1changed(NSColorWell* sender) { colorChanged(color1, sender); }

void TOverlayGeneric::color2changed(NSColorWell* sender) { colorChanged(color2, sender); }

void TOverlayGeneric::color3changed(NSColorWell* sender) { colorChanged(color3, sender); }

void TOverlayGeneric::colorChanged(NSColorRef& color, NSColorWell* sender)
{
    // A missing sender or a well without a colour keeps the old colour and posts nothing.
    if (!sender || !sender->color())
        return;
    color = sender->color();
    postChange();
}

// Call this once the panel is loaded: before viewDidLoad the well pointers are null, so no colour
// would be shown, yet the flag would still be cleared.
void TOverlayGeneric::completeLoad()
{
    const auto held = colours();
    const auto shown = wells();
    for (std::size_t i = 0; i < held.size(); ++i)
        if (shown[i])
            shown[i]->setColor(*held[i]);
    requiresLoadCompletion = false;
}

void TOverlayGeneric::postChange()
{
    NSNotificationCenter::defaultCenter().post(QString::fromLatin1(side().changeNotification), this);
}

// Entry i must be the field named by kParameterKeys[i]; keepDrawableValues reads through this
// array but writes by key.
std::array<float*, TOverlayGeneric::kParameters> TOverlayGeneric::parameters()
{
    return {&s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8};
}

std::array<NSColorRef*, TOverlayGeneric::kColours> TOverlayGeneric::colours() { return {&color1, &color2, &color3}; }

// Entries are null until viewDidLoad finds the wells, and again once a well is destroyed, because
// the members are QPointers; callers test each one.
std::array<NSColorWell*, TOverlayGeneric::kColours> TOverlayGeneric::wells() const
{
    return {color1Well, color2Well, color3Well};
}

void TOverlayGeneric::viewDidLoad()
{
    const std::array<QPointer<QSlider>*, kParameters> sliders{&slider1, &slider2, &slider3, &slider4,
                                                              &slider5, &slider6, &slider7, &slider8};
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        *sliders[i] = outlet<QSlider>(QStringLiteral("slider%1").arg(i + 1));
        // A panel may lack some of the controls; a missing one leaves its pointer null and is not
        // connected.
        if (QSlider* slider = *sliders[i]) {
            // The value is stored before the action announces it.
            bindSliderValue(slider, this, kParameterKeys[i], 1.0);
            connect(slider, &QSlider::valueChanged, this, [this, slider] { settingChanged(slider); });
        }
    }
    const std::array<QPointer<QLabel>*, 6> labels{&sName1, &sName2, &sName3, &sName4, &sName5, &sName6};
    for (std::size_t i = 0; i < labels.size(); ++i)
        *labels[i] = outlet<QLabel>(QStringLiteral("sName%1").arg(i + 1));
    const std::array<QPointer<NSColorWell>*, kColours> shown{&color1Well, &color2Well, &color3Well};
    const std::array<void (TOverlayGeneric::*)(NSColorWell*), kColours> actions{
        &TOverlayGeneric::color1changed, &TOverlayGeneric::color2changed, &TOverlayGeneric::color3changed};
    // Position 0 pairs "color1Well" with color1changed. The lambda copies the member pointer
    // because the actions array is gone by the time a colour is chosen.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        *shown[i] = outlet<NSColorWell>(colorKey(i) + QStringLiteral("Well"));
        if (NSColorWell* well = *shown[i])
            connect(well, &NSColorWell::colorChosen, this,
                    [this, well, action = actions[i]] { (this->*action)(well); });
    }
    // The one name serves as the button's object name here and as the action name given to
    // overlayPanelChrome in loadView, so the two always match.
    if (auto* button = outlet<QAbstractButton>(QString::fromLatin1(side().resetAction)))
        connect(button, &QAbstractButton::clicked, this, [this, button] { reset(button); });
}
