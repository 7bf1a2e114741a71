#include "platform/appkit/NSColor.h"

#include "platform/foundation/KeyedCoder.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 kDeviceRGBSpace = 2;
constexpr qint32 kCalibratedRGBSpace = 1;

CGFloat unit(CGFloat value)
{
    return std::clamp(value, CGFloat(0), CGFloat(1));
}

// Three or four finite numbers; alpha is 1 when only three are given.
bool parseComponents(const QByteArray& text, CGFloat (&components)[4])
{
    const QList<QByteArray> words = text.trimmed().replace('\0', ' ').simplified().split(' ');
    if (words.size() != 3 && words.size() != 4)
        return false;
    components[3] = 1;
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
    const QVariant rgb = coder.decodeObject(QStringLiteral("NSRGB"));
    CGFloat c[4];
    if ((space != kDeviceRGBSpace && space != kCalibratedRGBSpace) || rgb.typeId() != QMetaType::QByteArray ||
        !parseComponents(rgb.toByteArray(), c)) {
        coder.failWithError(QStringLiteral("a colour is damaged"));
        return nullptr;
    }
    return colorWithDeviceRed(c[0], c[1], c[2], c[3]);
}

bool NSColor::operator==(const NSColor& other) const
{
    return color_.red == other.color_.red && color_.green == other.color_.green && color_.blue == other.color_.blue &&
           color_.alpha == other.color_.alpha;
}

void NSColor::encodeWithCoder(KeyedCoder& coder) const
{
    coder.encodeInt32(QStringLiteral("NSColorSpace"), kDeviceRGBSpace);
    // Seventeen digits read back to the same double.
    const QByteArray rgb = QByteArray::number(color_.red, 'g', 17) + ' ' + QByteArray::number(color_.green, 'g', 17) +
                           ' ' + QByteArray::number(color_.blue, 'g', 17) + ' ' +
                           QByteArray::number(color_.alpha, 'g', 17);
    coder.encodeObject(QStringLiteral("NSRGB"), rgb);
}
