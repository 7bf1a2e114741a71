#pragma once
// Reads the platform's keyed-archive format, binary or XML, strictly: the
// property list is bounded in size and depth before it is parsed; only the
// built-in value classes (strings, data, numbers, arrays, dictionaries, URLs)
// and the classes the caller allows are made; every reference is checked, a
// reference cycle or a chain deeper than kMaxObjectDepth is an error, and the
// first fault ends the reading with a message instead of a crash.
//
// Strings and data are read inline or wrapped ("NS.string", "NS.data"),
// integers where reals are expected and the reverse, "file://localhost/..."
// URLs as local files. A missing key reads as 0, false or nil; a value of the
// wrong kind is an error.

#include "platform/foundation/KeyedCoder.h"
#include "platform/foundation/PropertyList.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct UnarchiveResult {
    QVariant object;
    // Empty on success.
    QString error;
};

class NSKeyedUnarchiver final : public KeyedCoder {
public:
    // Makes an allowed object from its values, as its initWithCoder: does.
    using Factory = std::function<NSCodingRef(const KeyedCoder&)>;
    using AllowedClasses = QHash<QString, Factory>;

    static constexpr int kMaxObjectDepth = 64;

    ~NSKeyedUnarchiver() override;

    // The root object of the archive, or why the file cannot be read.
    static UnarchiveResult unarchivedObject(const QByteArray& data, const AllowedClasses& classes = {});
    // The same for an archive parsed already (see PropertyList.h), which is
    // the slow part of reading a large one.
    static UnarchiveResult unarchivedObject(PlistRef archive, const AllowedClasses& classes = {});

    float decodeFloat(const QString& key) const override;
    double decodeDouble(const QString& key) const override;
    qint32 decodeInt32(const QString& key) const override;
    bool decodeBool(const QString& key) const override;
    QVariant decodeObject(const QString& key) const override;
    bool containsValueForKey(const QString& key) const override;
    void failWithError(const QString& message) const override;

    // An unarchiver is read-only: these do nothing.
    void encodeFloat(const QString&, float) override {}
    void encodeDouble(const QString&, double) override {}
    void encodeInt32(const QString&, qint32) override {}
    void encodeBool(const QString&, bool) override {}
    void encodeObject(const QString&, const QVariant&) override {}

private:
    explicit NSKeyedUnarchiver(const AllowedClasses& classes);
    struct State;
    std::unique_ptr<State> d;
};
