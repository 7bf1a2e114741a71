#pragma once
// The keyed coder that archived objects write their values through and read
// them back from. The archiver and unarchiver of the document format implement
// it; tests use a map-backed double (tests/support/MapKeyedCoder.h).
//
// Objects travel as QVariant: an invalid QVariant is nil; QString, QByteArray,
// bool, integers and doubles (numbers), QVariantList, QVariantMap (string keys),
// QUrl, and NSCodingRef for objects that archive themselves.
// A key missing on reading answers 0, false or nil.

#include "platform/foundation/NSCoding.h"

#include <QString>
#include <QVariant>

class KeyedCoder {
public:
    virtual ~KeyedCoder() = default;

    virtual void encodeFloat(const QString& key, float value) = 0;
    // Answers 0.0 when the archive holds no value for the key.
    virtual float decodeFloat(const QString& key) const = 0;
    virtual bool containsValueForKey(const QString& key) const = 0;

    virtual void encodeDouble(const QString& key, double value) = 0;
    virtual double decodeDouble(const QString& key) const = 0;
    virtual void encodeInt32(const QString& key, qint32 value) = 0;
    virtual qint32 decodeInt32(const QString& key) const = 0;
    virtual void encodeBool(const QString& key, bool value) = 0;
    virtual bool decodeBool(const QString& key) const = 0;
    virtual void encodeObject(const QString& key, const QVariant& object) = 0;
    virtual QVariant decodeObject(const QString& key) const = 0;

    // Ends the coding with an error: the archiver then writes no archive, the
    // unarchiver gives no object. The first message is kept.
    virtual void failWithError(const QString& message) const = 0;
};

// The object under the key when it is of class T, else null.
template <class T>
std::shared_ptr<T> decodeObjectOfClass(const KeyedCoder& coder, const QString& key)
{
    const QVariant object = coder.decodeObject(key);
    if (object.metaType() != QMetaType::fromType<NSCodingRef>())
        return nullptr;
    return std::dynamic_pointer_cast<T>(object.value<NSCodingRef>());
}
