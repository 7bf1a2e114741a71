/*
 * Turns a file descriptor of one type into another by way of a path: the source is read into a
 * path and the result is built from it, so a file type needs one case for reading and one for
 * building. Lists keep their members in the descriptor's own items and count from 1, and fetching
 * a member coerces it on the way out. Failures come back as error codes, with the caller's list or
 * result left as it was.
 */
#include "platform/carbon/AEDataModel.h"

#include "platform/foundation/CFURL.h"

#include <QFileInfo>

namespace {

// The descriptor's item as an absolute path, empty when it names none.
QString pathOf(const AEDesc& desc)
{
    switch (desc.descriptorType) {
    case typeFSRef: return QString::fromUtf8(desc.data);
    case typeFSS: {
        FSSpec spec;
        return AEDescGetFSSpec(desc, &spec) == noErr ? FSCleanPath(spec.parent + QLatin1Char('/') + spec.name)
                                                     : QString();
    }
    case typeFileURL: return CFURLCopyFileSystemPath(QUrl::fromEncoded(desc.data, QUrl::StrictMode));
    default: return {};
    }
}

} // namespace

AEDescList AECreateList() { return AEDesc{typeAEList, {}, {}}; }

OSErr AEPutDesc(AEDescList& list, long index, const AEDesc& item)
{
    if (list.descriptorType != typeAEList)
        return errAEWrongDataType;
    const long count = static_cast<long>(list.items.size());
    // With two items, index 2 replaces the second, 3 appends and 4 is refused, so a list never has
    // gaps.
    if (index < 1 || index > count + 1)
        return errAEBadListItem;
    if (index == count + 1)
        list.items.push_back(item);
    else
        list.items[static_cast<std::size_t>(index - 1)] = item;
    return noErr;
}

OSErr AECountItems(const AEDescList& list, long* count)
{
    if (list.descriptorType != typeAEList)
        return errAEWrongDataType;
    *count = static_cast<long>(list.items.size());
    return noErr;
}

OSErr AECoerceDesc(const AEDesc& desc, DescType toType, AEDesc* result)
{
    // The same type is copied whatever it holds; a list or a descriptor that names no file gets
    // through here and nowhere below.
    if (desc.descriptorType == toType) {
        *result = desc;
        return noErr;
    }
    const QString path = pathOf(desc);
    if (path.isEmpty())
        return errAECoercionFail;
    switch (toType) {
    case typeFSRef: {
        FSRef ref;
        // FSPathMakeRef may refuse the path; the other two types are built from the path alone.
        if (FSPathMakeRef(path, &ref) != noErr)
            return errAECoercionFail;
        *result = AEDescFromFSRef(ref);
        return noErr;
    }
    case typeFSS: {
        // /a/b.txt becomes parent /a and name b.txt, which pathOf joins again with a slash.
        const QFileInfo fi(FSCleanPath(path));
        *result = AEDescFromFSSpec(FSSpec{fi.path(), fi.fileName()});
        return noErr;
    }
    case typeFileURL:
        *result = AEDesc{typeFileURL, QUrl::fromLocalFile(FSCleanPath(path)).toEncoded(), {}};
        return noErr;
    default: return errAECoercionFail;
    }
}

OSErr AEGetNthDesc(const AEDescList& list, long index, DescType desiredType, AEDesc* result)
{
    if (list.descriptorType != typeAEList)
        return errAEWrongDataType;
    if (index < 1 || index > static_cast<long>(list.items.size()))
        return errAEBadListItem;
    return AECoerceDesc(list.items[static_cast<std::size_t>(index - 1)], desiredType, result);
}

AEDesc AEDescFromFSRef(const FSRef& ref) { return AEDesc{typeFSRef, ref.path.toUtf8(), {}}; }

AEDesc AEDescFromFSSpec(const FSSpec& spec)
{
    // The zero byte parts parent and name; AEDescGetFSSpec splits at the first one.
    return AEDesc{typeFSS, spec.parent.toUtf8() + '\0' + spec.name.toUtf8(), {}};
}

OSErr AEDescGetFSRef(const AEDesc& desc, FSRef* ref)
{
    if (desc.descriptorType != typeFSRef)
        return errAEWrongDataType;
    *ref = FSRef{QString::fromUtf8(desc.data)};
    return noErr;
}

OSErr AEDescGetFSSpec(const AEDesc& desc, FSSpec* spec)
{
    if (desc.descriptorType != typeFSS)
        return errAEWrongDataType;
    const qsizetype nul = desc.data.indexOf('\0');
    // Without the zero byte there is no telling parent from name; pathOf then answers an empty
    // path and the coercion fails.
    if (nul < 0)
        return errAEWrongDataType;
    *spec = FSSpec{QString::fromUtf8(desc.data.left(nul)), QString::fromUtf8(desc.data.mid(nul + 1))};
    return noErr;
}
