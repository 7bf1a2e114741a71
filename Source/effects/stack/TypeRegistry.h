#pragma once
// One row per object type of a panel-and-sliders family (effects; blends and
// frames take the same shape): everything else about a type (its panel, its
// archive class, its defaults, and what a family adds to its rows) is read from
// its row, so that a new type is its class, its kernel and one row in its
// family's table.

#include "effects/stack/FxPanelBuilder.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/quartz/CGGeometry.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

// An opaque device-RGB colour, 0 to 1 per component.
struct DefaultColour {
    CGFloat red = 0, green = 0, blue = 0;
};
inline constexpr DefaultColour kOpaqueBlack{0, 0, 0}, kOpaqueWhite{1, 1, 1};

inline constexpr bool kSizeDependent = true;

// What setDefaultValues gives a new or reset object.
struct TypeDefaults {
    // myProductname.
    QString productName{};
    // s1, s2, … in order; the parameters after them keep their values.
    QList<float> sliders{};
    // color1, color2, … in order, each also shown in its well.
    QList<DefaultColour> colours{};
    bool sizeDependent = false;
};

template <class Base>
struct TypeRow {
    // Its nibName is what the type's myNibName answers; its title is the type's readable name.
    FxPanelRow panel{};
    TypeDefaults defaults{};
    // Filled from the class by typeRow and withFamily.
    QString className{};
    QString family{};
    // A new object initialised with its interface file (effects load their
    // panel at once), its defaults not yet given.
    std::function<std::shared_ptr<Base>()> make{};
    NSCodingRef (*decode)(const KeyedCoder&) = nullptr;
};

// The row of type T; its class name is also its archive class name.
template <class T, class Base>
TypeRow<Base> typeRow(FxPanelRow panel, TypeDefaults defaults)
{
    TypeRow<Base> row{std::move(panel), std::move(defaults)};
    row.className = QString::fromLatin1(T::staticMetaObject.className());
    row.make = [nibName = row.panel.nibName] {
        auto object = std::make_shared<T>();
        object->initWithNibName(nibName);
        return std::shared_ptr<Base>(std::move(object));
    };
    row.decode = &Base::template initWithCoder<T>;
    return row;
}

template <class Row>
QList<Row> withFamily(const QString& family, QList<Row> rows)
{
    for (Row& row : rows)
        row.family = family;
    return rows;
}

// Row is TypeRow<Base> or a family's row derived from it.
template <class RowType>
class TypeRegistry {
public:
    using Row = RowType;

    explicit TypeRegistry(QList<Row> rows) : rows_(std::move(rows)) {}

    const QList<Row>& rows() const { return rows_; }
    // Null when no row has the name; an empty name finds nothing.
    const Row* byClassName(const QString& name) const
    {
        return name.isEmpty() ? nullptr : findIf([&](const Row& r) { return r.className == name; });
    }
    const Row* byNibName(const QString& name) const
    {
        return name.isEmpty() ? nullptr : findIf([&](const Row& r) { return r.panel.nibName == name; });
    }
    // The row of the class or of its nearest ancestor that has one.
    const Row* byClass(const QMetaObject* type) const
    {
        for (; type; type = type->superClass())
            if (const Row* row = byClassName(QString::fromLatin1(type->className())))
                return row;
        return nullptr;
    }
    // What an archive of these objects may name, made again by their decoders.
    NSKeyedUnarchiver::AllowedClasses allowedClasses() const
    {
        NSKeyedUnarchiver::AllowedClasses classes;
        for (const Row& row : rows_)
            classes.insert(row.className, row.decode);
        return classes;
    }

protected:
    template <class Predicate>
    const Row* findIf(Predicate matches) const
    {
        const auto row = std::find_if(rows_.begin(), rows_.end(), matches);
        return row == rows_.end() ? nullptr : &*row;
    }

private:
    QList<Row> rows_;
};
