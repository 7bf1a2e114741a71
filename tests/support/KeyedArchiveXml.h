#pragma once
// Keyed archives written by hand in XML, in the platform's style, for tests of
// the unarchiver and of the objects read through it.

#include <QByteArray>
#include <QString>

namespace testsupport {

// A keyed archive whose "$objects" are "$null" followed by the given objects;
// the root is UID 1.
inline QByteArray xmlArchive(const QString& objects)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>$archiver</key><string>NSKeyedArchiver</string>
<key>$version</key><integer>100000</integer>
<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>
<key>$objects</key><array><string>$null</string>%1</array>
</dict></plist>)")
        .arg(objects)
        .toUtf8();
}

inline QString uid(int n) { return QStringLiteral("<dict><key>CF$UID</key><integer>%1</integer></dict>").arg(n); }

inline QString classDict(const QString& name)
{
    return QStringLiteral("<dict><key>$classname</key><string>%1</string><key>$classes</key>"
                          "<array><string>%1</string><string>NSObject</string></array></dict>")
        .arg(name);
}

} // namespace testsupport
