#pragma once
// An object that archives itself by key. The archive records the class name;
// reading makes the object again only through a factory registered for that
// name with the unarchiver, so a file cannot name a class that was not allowed.

#include <QMetaType>
#include <QString>

#include <memory>

class KeyedCoder;

class NSCoding {
public:
    virtual ~NSCoding() = default;
    // The "$classname" written for the object.
    virtual QString archiveClassName() const = 0;
    virtual void encodeWithCoder(KeyedCoder& coder) const = 0;
};

using NSCodingRef = std::shared_ptr<NSCoding>;
Q_DECLARE_METATYPE(NSCodingRef)
