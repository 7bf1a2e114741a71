/*
 * Stores each encoded value as a QVariant under its key and converts it back on decoding. A key
 * that was never encoded decodes to zero, false or an invalid QVariant without an error, so only
 * containsValueForKey() tells a missing value from a stored zero. Tests can fill or inspect the
 * map directly.
 */
#pragma once
// A keyed coder over a plain map, for tests of objects that encode and decode
// themselves without going through the archive format.

#include "platform/foundation/KeyedCoder.h"

#include <QVariantMap>

namespace testsupport {

class MapKeyedCoder : public KeyedCoder {
public:
    QVariantMap values;

    void encodeFloat(const QString& key, float value) override { values.insert(key, value); }
    float decodeFloat(const QString& key) const override { return values.value(key).toFloat(); }
    bool containsValueForKey(const QString& key) const override { return values.contains(key); }
    void encodeDouble(const QString& key, double value) override { values.insert(key, value); }
    double decodeDouble(const QString& key) const override { return values.value(key).toDouble(); }
    void encodeInt32(const QString& key, qint32 value) override { values.insert(key, value); }
    qint32 decodeInt32(const QString& key) const override { return values.value(key).toInt(); }
    void encodeBool(const QString& key, bool value) override { values.insert(key, value); }
    bool decodeBool(const QString& key) const override { return values.value(key).toBool(); }
    void encodeObject(const QString& key, const QVariant& object) override { values.insert(key, object); }
    QVariant decodeObject(const QString& key) const override { return values.value(key); }
    // Keeps the first message and returns, so decoding goes on; being const, it needs error to be
    // mutable.
    void failWithError(const QString& message) const override
    {
        if (error.isEmpty())
            error = message;
    }
    mutable QString error;
};

} // namespace testsupport
