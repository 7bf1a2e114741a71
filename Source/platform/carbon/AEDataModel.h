#pragma once
// Apple-event descriptors: typed values and lists of them, as the older
// interfaces hand over files. A file travels as "fsrf" (a reference), "fss " (a
// file specification) or "furl" (a URL's bytes in UTF-8); items of one of these
// types are coerced into each other on request.

#include "platform/carbon/Files.h"

#include <QByteArray>

#include <vector>

using DescType = FourCharCode;

inline constexpr DescType typeNull = FOUR_CHAR_CODE("null");
inline constexpr DescType typeAEList = FOUR_CHAR_CODE("list");
inline constexpr DescType typeFSRef = FOUR_CHAR_CODE("fsrf");
inline constexpr DescType typeFSS = FOUR_CHAR_CODE("fss ");
inline constexpr DescType typeFileURL = FOUR_CHAR_CODE("furl");

inline constexpr OSErr errAECoercionFail = -1700;
inline constexpr OSErr errAEDescNotFound = -1701;
inline constexpr OSErr errAEWrongDataType = -1703;
inline constexpr OSErr errAEBadListItem = -1705;

struct AEDesc {
    DescType descriptorType = typeNull;
    QByteArray data;
    std::vector<AEDesc> items; // for typeAEList
};
using AEDescList = AEDesc;

AEDescList AECreateList();
OSErr AEPutDesc(AEDescList& list, long index, const AEDesc& item); // index from 1; count + 1 appends
OSErr AECountItems(const AEDescList& list, long* count);
// Item index (from 1) coerced to the desired type.
OSErr AEGetNthDesc(const AEDescList& list, long index, DescType desiredType, AEDesc* result);
OSErr AECoerceDesc(const AEDesc& desc, DescType toType, AEDesc* result);

AEDesc AEDescFromFSRef(const FSRef& ref);
AEDesc AEDescFromFSSpec(const FSSpec& spec);
// errAEWrongDataType when the descriptor is not of the type.
OSErr AEDescGetFSRef(const AEDesc& desc, FSRef* ref);
OSErr AEDescGetFSSpec(const AEDesc& desc, FSSpec* spec);
