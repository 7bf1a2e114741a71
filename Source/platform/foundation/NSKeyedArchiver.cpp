/*
 * Turns a QVariant graph into a binary keyed archive. uidFor gives a value an entry in one flat
 * list, objects, and answers its index; containers store these indexes instead of the values. An
 * NSCoding object writes its fields through the public encode methods, which put them into the
 * dictionary that current points to, so nested objects save and restore current around their own
 * writing. A failure is only noted in error while the walk goes on; finish runs last and either
 * reports it or hands the entries over to the property list.
 */
#include "platform/foundation/NSKeyedArchiver.h"

#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/PropertyList.h"

#include <QHash>
#include <QUrl>

#include <unordered_map>
#include <vector>

using namespace keyedarchive;

struct NSKeyedArchiver::State {
    // Entry 0 is "$null", so index 0 stands for nil throughout: uidFor and its helpers answer 0
    // without adding an entry.
    explicit State(NSKeyedArchiver& owner) : archiver(owner) { objects.emplace_back(plist_new_string(kNull)); }

    NSKeyedArchiver& archiver;
    // The position of an entry is its UID in the archive, so entries are appended and must not be
    // moved or removed.
    std::vector<PlistRef> objects;
    QHash<QString, std::uint64_t> classUids;
    QHash<QString, std::uint64_t> stringUids;
    // Keyed by address, so an object has to stay alive until the archive is finished.
    std::unordered_map<const NSCoding*, std::uint64_t> codingUids;
    // The dictionary of the object being encoded.
    plist_t current = nullptr;
    QString error;

    void fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
    }

    std::uint64_t append(plist_t node)
    {
        objects.emplace_back(node);
        return objects.size() - 1;
    }

    void set(const QString& key, plist_t value)
    {
        // The value belongs to set from the call on: the dictionary takes it over, or it is freed
        // here when no object is being encoded.
        if (!current) {
            plist_free(value);
            return;
        }
        plist_dict_set_item(current, escapedKey(key).toUtf8().constData(), value);
    }

    std::uint64_t classUid(const QStringList& classes)
    {
        // Objects with the same class name share one description entry, which lists the class
        // first and its ancestors after it.
        const auto known = classUids.constFind(classes.first());
        if (known != classUids.constEnd())
            return *known;
        plist_t description = plist_new_dict();
        plist_dict_set_item(description, kClassNameKey, plist_new_string(classes.first().toUtf8().constData()));
        plist_t names = plist_new_array();
        for (const QString& name : classes)
            plist_array_append_item(names, plist_new_string(name.toUtf8().constData()));
        plist_dict_set_item(description, kClassesKey, names);
        return classUids[classes.first()] = append(description);
    }

    // A dictionary object of the class, filled by the callback.
    template <class Fill>
    std::uint64_t classObject(const QStringList& classes, Fill fill)
    {
        const std::uint64_t uid = append(plist_new_dict());
        // The index is kept instead of a reference into objects, because fill and classUid can
        // append and so move the vector's storage. The dictionary node itself stays where it is.
        plist_t saved = std::exchange(current, objects[uid].get());
        fill();
        // Written past set, which would escape the key to "$$class".
        plist_dict_set_item(objects[uid].get(), kClassKey, plist_new_uid(classUid(classes)));
        current = saved;
        return uid;
    }

    std::uint64_t string(const QString& text)
    {
        const auto known = stringUids.constFind(text);
        if (known != stringUids.constEnd())
            return *known;
        return stringUids[text] = append(plist_new_string(text.toUtf8().constData()));
    }

    std::uint64_t list(const QVariantList& items)
    {
        // The items get their entries before the array does. In a fresh archiver the list ["a",
        // "a"] gives "a" UID 1, the array UID 2 and its class description UID 3, and "NS.objects"
        // holds 1 twice. The array itself is not remembered: archiving an equal list again adds a
        // new entry.
        std::vector<std::uint64_t> uids;
        for (const QVariant& item : items)
            uids.push_back(uidFor(item));
        return classObject({"NSMutableArray", "NSArray", "NSObject"}, [&] { set("NS.objects", uidArray(uids)); });
    }

    std::uint64_t map(const QVariantMap& entries)
    {
        // Two parallel arrays: the key at position i belongs to the value at position i.
        std::vector<std::uint64_t> keys;
        std::vector<std::uint64_t> values;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            keys.push_back(string(it.key()));
            values.push_back(uidFor(it.value()));
        }
        return classObject({"NSMutableDictionary", "NSDictionary", "NSObject"}, [&] {
            set("NS.keys", uidArray(keys));
            set("NS.objects", uidArray(values));
        });
    }

    std::uint64_t url(const QUrl& url)
    {
        if (url.isEmpty())
            return 0;
        const std::uint64_t relative = string(QString::fromUtf8(url.toEncoded()));
        return classObject({"NSURL", "NSObject"}, [&] {
            set("NS.base", plist_new_uid(0));
            set("NS.relative", plist_new_uid(relative));
        });
    }

    std::uint64_t coding(const NSCodingRef& object)
    {
        if (!object)
            return 0;
        const auto known = codingUids.find(object.get());
        if (known != codingUids.end())
            return known->second;
        // Known before its values are written, so that an object can refer back to itself.
        const std::uint64_t uid = append(plist_new_dict());
        codingUids[object.get()] = uid;
        plist_t saved = std::exchange(current, objects[uid].get());
        object->encodeWithCoder(archiver);
        plist_dict_set_item(objects[uid].get(), kClassKey,
                            plist_new_uid(classUid({object->archiveClassName(), "NSObject"})));
        current = saved;
        return uid;
    }

    std::uint64_t uidFor(const QVariant& value)
    {
        if (!value.isValid() || value.isNull())
            return 0;
        switch (value.typeId()) {
        case QMetaType::QString: return string(value.toString());
        case QMetaType::QByteArray: {
            const QByteArray data = value.toByteArray();
            return append(plist_new_data(data.constData(), std::uint64_t(data.size())));
        }
        case QMetaType::Bool: return append(plist_new_bool(value.toBool()));
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        // A negative number keeps its bits: -1 is stored as 2^64 - 1, and the unarchiver casts it
        // back to -1.
        case QMetaType::UChar: return append(plist_new_uint(std::uint64_t(value.toLongLong())));
        case QMetaType::ULongLong: return append(plist_new_uint(value.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float: return append(plist_new_real(value.toDouble()));
        case QMetaType::QVariantList:
        case QMetaType::QStringList: return list(value.toList());
        case QMetaType::QVariantMap: return map(value.toMap());
        case QMetaType::QUrl: return url(value.toUrl());
        default: break;
        }
        // The type id of NSCodingRef is assigned at run time, so it cannot be a case label above.
        if (value.metaType() == QMetaType::fromType<NSCodingRef>())
            return coding(value.value<NSCodingRef>());
        fail(QStringLiteral("a value of type %1 cannot be archived").arg(QString::fromLatin1(value.typeName())));
        return 0;
    }

    static plist_t uidArray(const std::vector<std::uint64_t>& uids)
    {
        plist_t array = plist_new_array();
        for (std::uint64_t uid : uids)
            plist_array_append_item(array, plist_new_uid(uid));
        return array;
    }

    ArchiveResult finish(std::uint64_t root)
    {
        // A value that failed has left UID 0 in its container, so the graph would look complete
        // with a nil in its place. Nothing is written then.
        if (!error.isEmpty())
            return {{}, error};
        PlistRef archive(plist_new_dict());
        plist_dict_set_item(archive.get(), kArchiverKey, plist_new_string(kArchiverName));
        plist_dict_set_item(archive.get(), kVersionKey, plist_new_uint(kVersion));
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, kRootKey, plist_new_uid(root));
        plist_dict_set_item(archive.get(), kTopKey, top);
        plist_t list = plist_new_array();
        // Each entry passes to the list, which frees it with the archive. The refs in objects are
        // null afterwards, so finish can run only once for a State.
        for (PlistRef& object : objects)
            plist_array_append_item(list, object.release());
        plist_dict_set_item(archive.get(), kObjectsKey, list);
        QByteArray data = propertylist::toBinary(archive.get());
        if (data.isEmpty())
            return {{}, QStringLiteral("the archive could not be written")};
        if (data.size() > propertylist::kMaxBytes)
            return {{}, QStringLiteral("the archive is too large to be read again")};
        return {data, {}};
    }
};

NSKeyedArchiver::NSKeyedArchiver() : d(std::make_unique<State>(*this)) {}

NSKeyedArchiver::~NSKeyedArchiver() = default;

ArchiveResult NSKeyedArchiver::archivedDataWithRootObject(const QVariant& root)
{
    NSKeyedArchiver archiver;
    const std::uint64_t uid = archiver.d->uidFor(root);
    return archiver.d->finish(uid);
}

void NSKeyedArchiver::encodeFloat(const QString& key, float value) { d->set(key, plist_new_real(value)); }

void NSKeyedArchiver::encodeDouble(const QString& key, double value) { d->set(key, plist_new_real(value)); }

void NSKeyedArchiver::encodeInt32(const QString& key, qint32 value)
{
    d->set(key, plist_new_uint(std::uint64_t(std::int64_t(value))));
}

void NSKeyedArchiver::encodeBool(const QString& key, bool value) { d->set(key, plist_new_bool(value)); }

void NSKeyedArchiver::encodeObject(const QString& key, const QVariant& object)
{
    // uidFor finishes before set looks at current. Nested objects have restored it by then, so the
    // UID lands in the dictionary of the object that made this call.
    d->set(key, plist_new_uid(d->uidFor(object)));
}

void NSKeyedArchiver::failWithError(const QString& message) const { d->fail(message); }

bool NSKeyedArchiver::containsValueForKey(const QString& key) const
{
    // Sees the keys that the object being encoded has written so far, and answers false outside an
    // object.
    return d->current && plist_dict_get_item(d->current, escapedKey(key).toUtf8().constData());
}
