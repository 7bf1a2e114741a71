/*
 * Rebuilds a QVariant graph from a keyed archive. start checks the outer structure, then root
 * follows the "root" reference, and object turns a UID into a value, calling itself again through
 * lists, maps, URLs and the factories of allowed classes. The decode methods look up their key in
 * the dictionary that current points to, which classObject switches for the time an object is
 * read. The first fault is kept in error; from then on object answers nil, and unarchivedObject
 * drops whatever was built.
 */
#include "platform/foundation/NSKeyedUnarchiver.h"

#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/MessageText.h"
#include "platform/foundation/PropertyList.h"

#include <QUrl>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace keyedarchive;

namespace {

// Answers nullopt for a node of another kind and for a null node, so a missing key needs no check
// of its own.
std::optional<std::uint64_t> uidOf(plist_t node)
{
    if (!PLIST_IS_UID(node))
        return std::nullopt;
    std::uint64_t uid = 0;
    plist_get_uid_val(node, &uid);
    return uid;
}

QString stringOf(plist_t node)
{
    std::uint64_t length = 0;
    // The pointer is lent by the node; the QString made from it is a copy and may outlive the
    // archive.
    const char* text = plist_get_string_ptr(node, &length);
    return QString::fromUtf8(text, qsizetype(length));
}

QByteArray dataOf(plist_t node)
{
    // The length comes from the node, so zero bytes inside the data are kept.
    std::uint64_t length = 0;
    const char* bytes = plist_get_data_ptr(node, &length);
    return QByteArray(bytes, qsizetype(length));
}

std::int64_t integerOf(plist_t node)
{
    std::uint64_t value = 0;
    plist_get_uint_val(node, &value);
    // Undoes the archiver's cast: 2^64 - 1 becomes -1 again.
    return std::int64_t(value);
}

double realOf(plist_t node)
{
    double value = 0;
    plist_get_real_val(node, &value);
    return value;
}

// A number where a real is expected: integers are taken as they are.
std::optional<double> numberOf(plist_t node)
{
    if (PLIST_IS_REAL(node))
        return realOf(node);
    if (PLIST_IS_UINT(node))
        return double(integerOf(node));
    return std::nullopt;
}

// The platform wrote local files as "file://localhost/...".
QUrl localFileUrl(QUrl url)
{
    if (url.scheme() == QLatin1String("file") && url.host() == QLatin1String("localhost"))
        url.setHost(QString());
    return url;
}

bool isOneOf(const QString& name, const char* immutable, const char* mutableName)
{
    return name == QLatin1String(immutable) || name == QLatin1String(mutableName);
}

} // namespace

struct NSKeyedUnarchiver::State {
    State(NSKeyedUnarchiver& owner, const AllowedClasses& allowed) : unarchiver(owner), classes(allowed) {}

    NSKeyedUnarchiver& unarchiver;
    AllowedClasses classes;
    // Owns the whole tree; objects and current point into it and are valid only as long as it
    // lives.
    PlistRef archive;
    plist_t objects = nullptr;
    std::uint32_t count = 0;
    // The dictionary of the object being decoded.
    plist_t current = nullptr;
    // One slot per UID. An empty slot means not read yet, while a slot with an invalid QVariant
    // means read as nil. Two references to one UID therefore give the same NSCoding object.
    std::vector<std::optional<QVariant>> decoded;
    // Set while the entry is being read; meeting such an entry again means that it contains
    // itself.
    std::vector<bool> inProgress;
    int depth = 0;
    QString error;

    QVariant fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
        return {};
    }

    plist_t valueFor(const QString& key) const
    {
        return current ? plist_dict_get_item(current, escapedKey(key).toUtf8().constData()) : nullptr;
    }

    QString start(PlistRef root)
    {
        // Answers an empty string on success. The archive is stored first because the nodes looked
        // up below belong to it.
        archive = std::move(root);
        plist_t archiver = PLIST_IS_DICT(archive.get()) ? plist_dict_get_item(archive.get(), kArchiverKey) : nullptr;
        if (!PLIST_IS_STRING(archiver) || stringOf(archiver) != QLatin1String(kArchiverName))
            return QStringLiteral("The file is not a keyed archive.");
        objects = plist_dict_get_item(archive.get(), kObjectsKey);
        if (!PLIST_IS_ARRAY(objects) || !PLIST_IS_DICT(plist_dict_get_item(archive.get(), kTopKey)))
            return QStringLiteral("The keyed archive has no objects.");
        count = plist_array_get_size(objects);
        decoded.resize(count);
        inProgress.resize(count);
        return {};
    }

    QVariant root()
    {
        // "$top" is treated as the object being decoded, so decodeObject finds the root in it like
        // any other key. An archive without "root" gives nil and no error.
        current = plist_dict_get_item(archive.get(), kTopKey);
        return unarchiver.decodeObject(QString::fromLatin1(kRootKey));
    }

    QVariant object(std::uint64_t uid)
    {
        // After a fault nothing more is read.
        if (uid == 0 || !error.isEmpty())
            return {};
        // Checked before the UID is used as an index or narrowed to 32 bits.
        if (uid >= count)
            return fail(QStringLiteral("The archive refers to a missing object."));
        if (decoded[uid])
            return *decoded[uid];
        if (inProgress[uid])
            return fail(QStringLiteral("The archive holds an object that contains itself."));
        // The root is read at depth 0, so 64 levels are allowed and the 65th is refused. Plain
        // strings and numbers count as a level too.
        if (depth >= kMaxObjectDepth)
            return fail(QStringLiteral("The archive's objects are nested too deeply."));
        inProgress[uid] = true;
        ++depth;
        QVariant value = entry(plist_array_get_item(objects, std::uint32_t(uid)));
        --depth;
        inProgress[uid] = false;
        // Stored after a fault as well, which does no harm: the whole result is dropped then.
        decoded[uid] = value;
        return value;
    }

    QVariant entry(plist_t node)
    {
        switch (plist_get_node_type(node)) {
        case PLIST_STRING: return stringOf(node);
        case PLIST_DATA: return dataOf(node);
        case PLIST_UINT: return qlonglong(integerOf(node));
        case PLIST_REAL: return realOf(node);
        case PLIST_BOOLEAN: return plist_bool_val_is_true(node) != 0;
        case PLIST_DICT: return classObject(node);
        default: return fail(QStringLiteral("The archive holds an object of an unknown kind."));
        }
    }

    QString className(plist_t node)
    {
        // "$class" is looked up directly, since valueFor would escape it. A missing reference, one
        // out of range or a description without a text name all give an empty name, which
        // classObject reports.
        const std::optional<std::uint64_t> uid = uidOf(plist_dict_get_item(node, kClassKey));
        if (!uid || *uid >= count)
            return {};
        plist_t description = plist_array_get_item(objects, std::uint32_t(*uid));
        plist_t name = PLIST_IS_DICT(description) ? plist_dict_get_item(description, kClassNameKey) : nullptr;
        return PLIST_IS_STRING(name) ? stringOf(name) : QString();
    }

    QVariant classObject(plist_t node)
    {
        const QString name = className(node);
        if (name.isEmpty())
            return fail(QStringLiteral("The archive holds an object without a class."));
        // The factory or collection reader called below finds its keys in this node. The old node
        // is put back afterwards, so an outer factory can go on reading its own keys after a
        // nested object.
        plist_t saved = std::exchange(current, node);
        QVariant value = builtIn(name);
        current = saved;
        return value;
    }

    QVariant builtIn(const QString& name)
    {
        if (isOneOf(name, "NSString", "NSMutableString"))
            return wrapped("NS.string", PLIST_STRING);
        if (isOneOf(name, "NSData", "NSMutableData"))
            return wrapped("NS.data", PLIST_DATA);
        if (isOneOf(name, "NSArray", "NSMutableArray"))
            return list("NS.objects");
        if (isOneOf(name, "NSDictionary", "NSMutableDictionary"))
            return map();
        if (name == QLatin1String("NSURL"))
            return url();
        // Reached only after the built-in names, so a factory registered for "NSArray", for
        // example, is not called.
        const auto factory = classes.constFind(name);
        if (factory == classes.constEnd())
            return fail(
                QStringLiteral("The archive holds an object of the unknown class “%1”.").arg(quotedInMessage(name)));
        // The factory reads through this same unarchiver while current is still the object's
        // dictionary.
        return QVariant::fromValue((*factory)(unarchiver));
    }

    QVariant wrapped(const char* key, plist_type type)
    {
        plist_t value = valueFor(QString::fromLatin1(key));
        // A missing value has no node type that matches, so it is reported as damaged too.
        if (plist_get_node_type(value) != type)
            return fail(QStringLiteral("The archive holds a damaged string or data object."));
        return type == PLIST_STRING ? QVariant(stringOf(value)) : QVariant(dataOf(value));
    }

    std::optional<QVariantList> items(const char* key)
    {
        plist_t array = valueFor(QString::fromLatin1(key));
        // A missing array counts as an empty collection; nullopt is kept for a damaged one.
        if (!array)
            return QVariantList();
        if (!PLIST_IS_ARRAY(array)) {
            fail(QStringLiteral("The archive holds a damaged collection."));
            return std::nullopt;
        }
        QVariantList result;
        const std::uint32_t size = plist_array_get_size(array);
        // Stops at the first fault inside an item. The list may then be short, but error is set
        // and the result is not used.
        for (std::uint32_t i = 0; i < size && error.isEmpty(); ++i) {
            const std::optional<std::uint64_t> uid = uidOf(plist_array_get_item(array, i));
            if (!uid) {
                fail(QStringLiteral("The archive holds a damaged collection."));
                return std::nullopt;
            }
            result.append(object(*uid));
        }
        return result;
    }

    QVariant list(const char* key)
    {
        const std::optional<QVariantList> result = items(key);
        return result ? QVariant(*result) : QVariant();
    }

    QVariant map()
    {
        const std::optional<QVariantList> keys = items("NS.keys");
        const std::optional<QVariantList> values = keys ? items("NS.objects") : std::nullopt;
        if (!values)
            return {};
        // Also met when a key failed to decode, as the values are then not read. The first message
        // stays, because fail does not replace it.
        if (keys->size() != values->size())
            return fail(QStringLiteral("The archive holds a damaged dictionary."));
        QVariantMap result;
        for (qsizetype i = 0; i < keys->size(); ++i) {
            if (keys->at(i).typeId() != QMetaType::QString)
                return fail(QStringLiteral("The archive holds a dictionary with keys that are not text."));
            // For a key that occurs twice the later value wins.
            result.insert(keys->at(i).toString(), values->at(i));
        }
        return result;
    }

    QVariant url()
    {
        const QVariant base = unarchiver.decodeObject(QStringLiteral("NS.base"));
        const QVariant relative = unarchiver.decodeObject(QStringLiteral("NS.relative"));
        // The base may be nil or another URL. A missing "NS.relative" decodes to an invalid
        // QVariant and fails the text check.
        const bool baseOk = !base.isValid() || base.typeId() == QMetaType::QUrl;
        if (!baseOk || relative.typeId() != QMetaType::QString)
            return fail(QStringLiteral("The archive holds a damaged URL."));
        const QUrl url = QUrl::fromEncoded(relative.toString().toUtf8());
        return localFileUrl(base.isValid() ? localFileUrl(base.toUrl()).resolved(url) : url);
    }

    // A number under the key, or nullopt (with an error for a wrong kind).
    std::optional<double> number(const QString& key)
    {
        plist_t value = valueFor(key);
        if (!value)
            return 0.0;
        std::optional<double> result = numberOf(value);
        if (!result)
            fail(QStringLiteral("The archive holds a value of the wrong kind for “%1”.").arg(key));
        return result;
    }
};

NSKeyedUnarchiver::NSKeyedUnarchiver(const AllowedClasses& classes) : d(std::make_unique<State>(*this, classes)) {}

NSKeyedUnarchiver::~NSKeyedUnarchiver() = default;

UnarchiveResult NSKeyedUnarchiver::unarchivedObject(const QByteArray& data, const AllowedClasses& classes)
{
    propertylist::ReadResult read = propertylist::read(data);
    if (!read.root)
        return {{}, read.error};
    return unarchivedObject(std::move(read.root), classes);
}

UnarchiveResult NSKeyedUnarchiver::unarchivedObject(PlistRef archive, const AllowedClasses& classes)
{
    NSKeyedUnarchiver unarchiver(classes);
    if (QString error = unarchiver.d->start(std::move(archive)); !error.isEmpty())
        return {{}, error};
    QVariant root = unarchiver.d->root();
    // A fault may come after parts of the graph were made, so a root that looks usable is still
    // dropped.
    if (!unarchiver.d->error.isEmpty())
        return {{}, unarchiver.d->error};
    return {root, {}};
}

float NSKeyedUnarchiver::decodeFloat(const QString& key) const { return float(decodeDouble(key)); }

double NSKeyedUnarchiver::decodeDouble(const QString& key) const { return d->number(key).value_or(0.0); }

qint32 NSKeyedUnarchiver::decodeInt32(const QString& key) const
{
    plist_t value = d->valueFor(key);
    if (PLIST_IS_UINT(value)) {
        const std::int64_t integer = integerOf(value);
        // A number out of range is not clamped; it falls through to the error at the end.
        if (integer >= std::numeric_limits<qint32>::min() && integer <= std::numeric_limits<qint32>::max())
            return qint32(integer);
    } else if (PLIST_IS_REAL(value)) {
        // The fraction is cut before the range check: -3.9 gives -3, and 2147483647.5 still fits.
        // NaN fails both comparisons and ends as an error.
        const double real = std::trunc(realOf(value));
        if (real >= std::numeric_limits<qint32>::min() && real <= std::numeric_limits<qint32>::max())
            return qint32(real);
    } else if (!value) {
        return 0;
    }
    d->fail(QStringLiteral("The archive holds a value of the wrong kind for “%1”.").arg(key));
    return 0;
}

bool NSKeyedUnarchiver::decodeBool(const QString& key) const
{
    plist_t value = d->valueFor(key);
    if (!value)
        return false;
    if (PLIST_IS_BOOLEAN(value))
        return plist_bool_val_is_true(value) != 0;
    // Any integer other than 0 counts as true; a real is an error.
    if (PLIST_IS_UINT(value))
        return integerOf(value) != 0;
    d->fail(QStringLiteral("The archive holds a value of the wrong kind for “%1”.").arg(key));
    return false;
}

QVariant NSKeyedUnarchiver::decodeObject(const QString& key) const
{
    plist_t value = d->valueFor(key);
    if (!value)
        return {};
    // Objects are accepted only as references: a string stored directly under the key is an error
    // here.
    const std::optional<std::uint64_t> uid = uidOf(value);
    if (!uid)
        return d->fail(QStringLiteral("The archive holds a value of the wrong kind for “%1”.").arg(key));
    // The method is const, yet this call changes the State behind d: the decoded values, the depth
    // and, for a time, current.
    return d->object(*uid);
}

void NSKeyedUnarchiver::failWithError(const QString& message) const { d->fail(message); }

// Tells a stored 0, false or nil from a missing key, which the decode methods answer alike. The
// kind of the value is not checked.
bool NSKeyedUnarchiver::containsValueForKey(const QString& key) const { return d->valueFor(key) != nullptr; }
