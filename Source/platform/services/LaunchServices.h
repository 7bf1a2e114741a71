#pragma once
// Launch Services: what kind of item a file is, finding applications by their
// identifier and opening items. Applications are desktop entries (".desktop"
// files) and application folders ("*.app", "*.AppDir"); opening goes through the
// Launcher seam, which tells `failed` when the program opening an item fails.
// A built-in resource is opened from a copy in the private hand-off folder.

#include "platform/carbon/Files.h"
#include "platform/services/Launcher.h"

#include <QUrl>

#include <vector>

inline constexpr UInt32 kLSItemInfoIsPackage = 0x2;
inline constexpr UInt32 kLSItemInfoIsApplication = 0x4;
inline constexpr UInt32 kLSItemInfoIsContainer = 0x8;
inline constexpr UInt32 kLSItemInfoIsAliasFile = 0x200;

inline constexpr UInt32 kLSLaunchDefaults = 0x1;

inline constexpr OSStatus kLSUnknownErr = -10810;
inline constexpr OSStatus kLSApplicationNotFoundErr = -10814;

OSStatus LSCopyItemInfoForRef(const FSRef& item, UInt32* flags);

struct LSItemInfoRecord {
    UInt32 flags = 0;
    // Files here carry no type or creator codes: both are 0.
    OSType filetype = 0;
    OSType creator = 0;
    // What follows the name's last point (not a leading one); null when nothing does.
    QString extension;
};
OSStatus LSCopyItemInfoForRef(const FSRef& item, LSItemInfoRecord* info);
// The application's desktop entry by identifier ("org.gnome.eog").
OSStatus LSFindApplicationForInfo(const QString& bundleIdentifier, FSRef* application);

OSStatus LSOpenFSRef(const FSRef& item, const LaunchFailed& failed);
OSStatus LSOpenCFURLRef(const QUrl& url, const LaunchFailed& failed);

struct LSLaunchFSRefSpec {
    const FSRef* appRef = nullptr;
    std::vector<FSRef> itemRefs;
    UInt32 launchFlags = kLSLaunchDefaults;
};
// Without an application each item opens in its default one.
OSStatus LSOpenFromRefSpec(const LSLaunchFSRefSpec& spec, const LaunchFailed& failed);
