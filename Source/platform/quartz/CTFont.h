#pragma once
// Fonts by name, as Core Text makes them. A name is a PostScript name
// ("Helvetica-Bold") or a family name with an optional style ("Helvetica Bold");
// "Helvetica" is the metric-compatible Nimbus Sans. A name no installed font
// answers to gives the platform's fallback font, unreported.

#include "platform/quartz/CGGeometry.h"

#include <QFont>
#include <QString>

#include <memory>

struct CTFont {
    QString name; // as asked for
    CGFloat size = 0;
    QFont font; // the resolved font; whole pixels, so sizes round to the nearest pixel
};
using CTFontRef = std::shared_ptr<const CTFont>;

CTFontRef CTFontCreateWithName(const QString& name, CGFloat size);
inline CGFloat CTFontGetSize(const CTFontRef& font) { return font ? font->size : 0; }

// The family, weight and slant a platform font name stands for, without a size.
QFont CTFontDescriptionForName(const QString& name);
