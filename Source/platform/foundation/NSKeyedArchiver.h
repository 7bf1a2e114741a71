#pragma once
// Writes an object graph in the platform's keyed-archive format: a binary
// property list with "$archiver", "$version", "$top" {"root"} and "$objects"
// ("$null" first, then the objects and their class dictionaries, linked by UIDs).
// Strings, numbers and data are written inline, lists as NSMutableArray, maps
// as NSMutableDictionary, URLs as NSURL and NSCoding objects under their own
// class. An object met twice is written once.

#include "platform/foundation/KeyedCoder.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct ArchiveResult {
    QByteArray data;
    // Empty on success.
    QString error;
};

class NSKeyedArchiver final : public KeyedCoder {
public:
    ~NSKeyedArchiver() override;

    // The archive of the root object, or why it cannot be written (a value of
    // a type the format has no class for, or an archive too large to read back).
    static ArchiveResult archivedDataWithRootObject(const QVariant& root);

    void encodeFloat(const QString& key, float value) override;
    void encodeDouble(const QString& key, double value) override;
    void encodeInt32(const QString& key, qint32 value) override;
    void encodeBool(const QString& key, bool value) override;
    void encodeObject(const QString& key, const QVariant& object) override;
    bool containsValueForKey(const QString& key) const override;
    void failWithError(const QString& message) const override;

    // An archiver is write-only: these answer the empty values.
    float decodeFloat(const QString&) const override { return 0.0f; }
    double decodeDouble(const QString&) const override { return 0.0; }
    qint32 decodeInt32(const QString&) const override { return 0; }
    bool decodeBool(const QString&) const override { return false; }
    QVariant decodeObject(const QString&) const override { return {}; }

private:
    NSKeyedArchiver();
    struct State;
    std::unique_ptr<State> d;
};
