/*
 * Chooses between the XML reader and libplist's binary parser by the first six bytes, after a size
 * check that covers both, and hands the tree out in an owning handle.
 */
#include "platform/foundation/PropertyList.h"

namespace propertylist {

ReadResult read(const QByteArray& data)
{
    if (data.size() > kMaxBytes)
        return {nullptr, QStringLiteral("The file is too large.")};
    if (!data.startsWith("bplist"))
        return readXml(data);
    if (QString error = checkBinary(data); !error.isEmpty())
        return {nullptr, error};
    plist_t root = nullptr;
    plist_from_bin(data.constData(), static_cast<std::uint32_t>(data.size()), &root);
    if (!root)
        return {nullptr, QStringLiteral("The property list cannot be read.")};
    return {PlistRef(root), {}};
}

QByteArray toBinary(plist_t root)
{
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    if (!bytes)
        return {};
    // A deep copy, so libplist's buffer can be released by its own function before returning.
    QByteArray data(bytes, static_cast<qsizetype>(length));
    plist_to_bin_free(bytes);
    return data;
}

} // namespace propertylist
