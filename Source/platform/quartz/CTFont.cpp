#include "platform/quartz/CTFont.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

struct StyleSuffix {
    const char* name;
    QFont::Weight weight;
    QFont::Style style;
};

constexpr StyleSuffix kStyles[] = {
    {"BoldOblique", QFont::Bold, QFont::StyleOblique}, {"BoldItalic", QFont::Bold, QFont::StyleItalic},
    {"Bold", QFont::Bold, QFont::StyleNormal},         {"Oblique", QFont::Normal, QFont::StyleOblique},
    {"Italic", QFont::Normal, QFont::StyleItalic},     {"Roman", QFont::Normal, QFont::StyleNormal},
    {"Regular", QFont::Normal, QFont::StyleNormal},
};

// Names whose fonts are not installed under them, with the metric-compatible stand-in.
QString familyFor(const QString& family)
{
    if (family.compare(QLatin1String("Helvetica"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Nimbus Sans");
    return family;
}

} // namespace

QFont CTFontDescriptionForName(const QString& name)
{
    QString family = name.trimmed();
    QFont font;
    for (const StyleSuffix& s : kStyles) {
        const QString suffix = QLatin1String(s.name);
        // At least one character of family must remain, so "-Bold" stays a family name. For
        // "Helvetica-Bold" the separator is at index 9 and five characters are cut, leaving
        // "Helvetica".
        if (family.size() > suffix.size() + 1 && family.endsWith(suffix, Qt::CaseInsensitive)) {
            const QChar separator = family.at(family.size() - suffix.size() - 1);
            if (separator == u'-' || separator == u' ') {
                family.chop(suffix.size() + 1);
                font.setWeight(s.weight);
                font.setStyle(s.style);
                break;
            }
        }
    }
    font.setFamily(familyFor(family));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

CTFontRef CTFontCreateWithName(const QString& name, CGFloat size)
{
    QFont font = CTFontDescriptionForName(name);
    // Qt needs a pixel size above 0, so 0.3 becomes 1. CTFont keeps the size asked for: 12.4 is
    // reported as 12.4 but drawn at 12.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    return std::make_shared<const CTFont>(CTFont{name, size, font});
}
