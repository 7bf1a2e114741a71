#pragma once
// The keyed coder that archived objects write their values through and read
// them back from. The archiver and unarchiver of the document format implement
// it; tests use a map-backed double.

#include <QString>

class KeyedCoder {
public:
    virtual ~KeyedCoder() = default;

    virtual void encodeFloat(const QString& key, float value) = 0;
    // Answers 0.0 when the archive holds no value for the key.
    virtual float decodeFloat(const QString& key) const = 0;
    virtual bool containsValueForKey(const QString& key) const = 0;
};
