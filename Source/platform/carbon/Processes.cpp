/*
 * Answers where the program is and who runs it by asking Qt and the account database at each call;
 * nothing is kept in between.
 */
#include "platform/carbon/Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

OSStatus GetProcessBundleLocation(const ProcessSerialNumber& process, FSRef* location)
{
    if (process != ProcessSerialNumber{0, kCurrentProcess})
        return procNotFound;
    const QString resources =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/lumavista"));
    const QString path = QFileInfo(resources).isDir() ? resources : QCoreApplication::applicationFilePath();
    return FSPathMakeRef(path, location);
}

QString CSCopyUserName(bool useShortName)
{
    // The entry lies in storage that a later lookup may overwrite, so its strings are copied into
    // QStrings before returning.
    const passwd* account = getpwuid(getuid());
    if (!account)
        return qEnvironmentVariable("USER");
    // A comment of "Full Name,Room 4" gives "Full Name"; a null one counts as empty.
    const QString fullName =
        QString::fromLocal8Bit(account->pw_gecos ? account->pw_gecos : "").section(QLatin1Char(','), 0, 0);
    return useShortName || fullName.trimmed().isEmpty() ? QString::fromLocal8Bit(account->pw_name) : fullName;
}

QString CSCopyMachineName() { return QSysInfo::machineHostName(); }
