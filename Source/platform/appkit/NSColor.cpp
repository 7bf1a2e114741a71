/*
 * Builds colours from components or from an archive and writes them back. Whatever space an
 * archive names, its numbers are parsed, converted to RGB and passed through colorWithDeviceRed(),
 * which limits them. Writing therefore knows a single form, device RGB.
 */
#include "platform/appkit/NSColor.h"

#include "platform/foundation/KeyedCoder.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cmath>

namespace {

// These values are stored in archives, so they must not be renumbered. Calibrated spaces are read
// just like device ones.
constexpr qint32 kCalibratedRGBSpace = 1;
constexpr qint32 kDeviceRGBSpace = 2;
constexpr qint32 kCalibratedWhiteSpace = 3;
constexpr qint32 kDeviceWhiteSpace = 4;
constexpr qint32 kDeviceCMYKSpace = 5;

CGFloat unit(CGFloat value) { return std::clamp(value, CGFloat(0), CGFloat(1)); }

// count or count + 1 finite numbers; the last, alpha, is 1 when not given.
bool parseComponents(const QVariant& value, qsizetype count, CGFloat (&components)[5])
{
    if (value.typeId() != QMetaType::QByteArray)
        return false;
    // Zero bytes count as blanks and runs of blanks as one, so a text ending in a zero byte still
    // splits into its numbers alone.
    const QList<QByteArray> words = value.toByteArray().trimmed().replace('\0', ' ').simplified().split(' ');
    if (words.size() != count && words.size() != count + 1)
        return false;
    // Alpha sits right after the colour components: index 1 for grey, 3 for RGB, 4 for CMYK. The
    // loop overwrites this default when an extra number is given.
    components[count] = 1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        bool ok = false;
        components[i] = words[i].toDouble(&ok);
        if (!ok || !std::isfinite(components[i]))
            return false;
    }
    return true;
}

} // namespace

NSColorRef NSColor::colorWithDeviceRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    return NSColorRef(new NSColor(CGColor{unit(red), unit(green), unit(blue), unit(alpha)}));
}

NSCodingRef NSColor::initWithCoder(const KeyedCoder& coder)
{
    const qint32 space = coder.decodeInt32(QStringLiteral("NSColorSpace"));
    CGFloat c[5];
    switch (space) {
    case kCalibratedRGBSpace:
    case kDeviceRGBSpace:
        if (parseComponents(coder.decodeObject(QStringLiteral("NSRGB")), 3, c))
            return colorWithDeviceRed(c[0], c[1], c[2], c[3]);
        break;
    case kCalibratedWhiteSpace:
    case kDeviceWhiteSpace:
        if (parseComponents(coder.decodeObject(QStringLiteral("NSWhite")), 1, c))
            return colorWithDeviceRed(c[0], c[0], c[0], c[1]);
        break;
    case kDeviceCMYKSpace:
        // The plain conversion without ink profiles: each ink takes its share of the light.
        if (parseComponents(coder.decodeObject(QStringLiteral("NSCMYK")), 4, c)) {
            // With cyan 0.5 and black 0.2, white is 0.8 and red becomes 0.5 * 0.8 = 0.4. Inks are
            // limited before multiplying, as two negative factors would otherwise make a bright
            // colour.
            const CGFloat white = 1 - std::clamp(c[3], CGFloat(0), CGFloat(1));
            const auto light = [&](CGFloat ink) { return (1 - std::clamp(ink, CGFloat(0), CGFloat(1))) * white; };
            return colorWithDeviceRed(light(c[0]), light(c[1]), light(c[2]), c[4]);
        }
        break;
    default: break;
    }
    // Reached by unknown spaces and by components that did not parse; each success has returned
    // above.
    coder.failWithError(QStringLiteral("A colour is damaged."));
    return nullptr;
}

bool NSColor::operator==(const NSColor& other) const
{
    // Compared without tolerance, so colours a rounding step apart are different.
    return color_.red == other.color_.red && color_.green == other.color_.green && color_.blue == other.color_.blue
           && color_.alpha == other.color_.alpha;
}

void NSColor::encodeWithCoder(KeyedCoder& coder) const
{
    coder.encodeInt32(QStringLiteral("NSColorSpace"), kDeviceRGBSpace);
    // Seventeen digits read back to the same double.
    const QByteArray rgb = QByteArray::number(color_.red, 'g', 17) + ' ' + QByteArray::number(color_.green, 'g', 17)
                           + ' ' + QByteArray::number(color_.blue, 'g', 17) + ' '
                           + QByteArray::number(color_.alpha, 'g', 17);
    coder.encodeObject(QStringLiteral("NSRGB"), rgb);
}
