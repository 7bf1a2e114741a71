#pragma once
// Names shared by the keyed archiver and unarchiver.

#include <QString>
#include <QStringList>

namespace keyedarchive {

inline const char* const kArchiverKey = "$archiver";
inline const char* const kArchiverName = "NSKeyedArchiver";
inline const char* const kVersionKey = "$version";
inline constexpr std::uint64_t kVersion = 100000;
inline const char* const kTopKey = "$top";
inline const char* const kRootKey = "root";
inline const char* const kObjectsKey = "$objects";
inline const char* const kNull = "$null";
inline const char* const kClassKey = "$class";
inline const char* const kClassNameKey = "$classname";
inline const char* const kClassesKey = "$classes";

// Keys of the objects that are not values themselves are escaped as the
// platform does, so that an object's own key never meets "$class".
inline QString escapedKey(const QString& key)
{
    return key.startsWith(QLatin1Char('$')) ? QLatin1Char('$') + key : key;
}

} // namespace keyedarchive
