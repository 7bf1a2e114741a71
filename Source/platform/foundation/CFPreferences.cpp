#include "platform/foundation/CFPreferences.h"

#include "platform/core/FileContents.h"
#include "platform/core/WriteFailure.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace {

// An old file larger than this is no settings file of ours.
constexpr qint64 kMostOldFileBytes = 4 << 20;
// What a write adds to a settings file at most, for the trial of a failed one.
constexpr qint64 kTrialExtraBytes = 4096;

// Where QSettings keeps the user's file of a domain in the running organisation.
QString filePath(const QString& applicationID, QLatin1String suffix)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
           + QCoreApplication::organizationName() + u'/' + applicationID + suffix;
}

QString storePath(const QString& applicationID) { return filePath(applicationID, QLatin1String(".ini")); }

QString oldFilePath(const QString& applicationID) { return filePath(applicationID, QLatin1String(".conf")); }

// Opened by its path alone, so that QSettings reads no fallback file of the
// organisation or the system, and only where it cannot block or read without end.
std::unique_ptr<QSettings> openFile(const QString& path)
{
    if (!notRegularFileReason(path).isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

std::unique_ptr<QSettings> openStore(const QString& applicationID) { return openFile(storePath(applicationID)); }

// Takes the keys out of the old file, and the file away once it holds nothing.
void removeFromOldFile(QSettings& old, const QStringList& keys)
{
    for (const QString& key : keys)
        old.remove(key);
    old.sync();
    if (old.allKeys().isEmpty())
        QFile::remove(old.fileName());
}

// QSettings says only that its write failed: a trial file of about the same
// size beside it gives the system's reason. Empty when the trial succeeds.
QString writeFailureReason(const QString& path)
{
    const QString trial = path + QStringLiteral(".trial");
    WriteFailure failure;
    if (writeFileAtomically(trial, QByteArray(QFileInfo(path).size() + kTrialExtraBytes, '\n'), &failure))
        QFile::remove(trial);
    return failure.reason;
}

// Stores whose changes could not all be written since they were last
// synchronised (main thread only). Qt forgets a change it could not write to a file that is not
// there yet, so its status after the synchronisation alone would miss it.
QSet<QString> lgUnwrittenStores;

// The keys among knownKeys, or in one of their groups (named with a final "/").
QStringList known(const QStringList& keys, const QStringList& knownKeys)
{
    QStringList found;
    for (const QString& key : keys) {
        const bool isKnown = std::any_of(knownKeys.begin(), knownKeys.end(), [&key](const QString& knownKey) {
            return knownKey.endsWith(u'/') ? key.startsWith(knownKey) : key == knownKey;
        });
        if (isKnown)
            found.append(key);
    }
    return found;
}

std::optional<bool> strictBoolean(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (value.toLongLong() == 0 || value.toLongLong() == 1)
            return value.toLongLong() == 1;
        return std::nullopt;
    case QMetaType::QString: {
        const QString text = value.toString().toLower();
        if (text == u"true" || text == u"yes" || text == u"1")
            return true;
        if (text == u"false" || text == u"no" || text == u"0")
            return false;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

QVariant CFPreferencesCopyAppValue(const QString& key)
{
    return CFPreferencesCopyAppValue(key, QCoreApplication::applicationName());
}

void CFPreferencesSetAppValue(const QString& key, const QVariant& value)
{
    CFPreferencesSetAppValue(key, value, QCoreApplication::applicationName());
}

bool CFPreferencesAppSynchronize() { return CFPreferencesAppSynchronize(QCoreApplication::applicationName()); }

QVariant CFPreferencesCopyAppValue(const QString& key, const QString& applicationID)
{
    const auto settings = openStore(applicationID);
    return settings ? settings->value(key) : QVariant();
}

void CFPreferencesSetAppValue(const QString& key, const QVariant& value, const QString& applicationID)
{
    const auto settings = openStore(applicationID);
    if (!settings)
        return;
    if (value.isNull())
        settings->remove(key);
    else
        settings->setValue(key, value);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        lgUnwrittenStores.insert(storePath(applicationID));
}

bool CFPreferencesAppSynchronize(const QString& applicationID, CFPreferencesFileFailure* failure)
{
    const QString path = storePath(applicationID);
    const auto settings = openStore(applicationID);
    if (settings)
        settings->sync();
    const bool changesLost = lgUnwrittenStores.remove(path);
    if (settings && settings->status() == QSettings::NoError && !changesLost)
        return true;
    if (failure)
        *failure = {path, settings ? writeFailureReason(path) : notRegularFileReason(path)};
    return false;
}

bool CFPreferencesGetAppBooleanValue(const QString& key, const QString& applicationID, bool* valid)
{
    const auto value = strictBoolean(CFPreferencesCopyAppValue(key, applicationID));
    if (valid)
        *valid = value.has_value();
    return value.value_or(false);
}

std::optional<CFPreferencesFileFailure> CFPreferencesStoreFailure(const QString& applicationID)
{
    const QString path = storePath(applicationID);
    const QString reason = notRegularFileReason(path);
    if (reason.isEmpty())
        return std::nullopt;
    return CFPreferencesFileFailure{path, reason};
}

std::optional<CFPreferencesFileFailure> CFPreferencesMoveFromNativeStore(const QString& applicationID,
                                                                         const QStringList& knownKeys,
                                                                         const QStringList& keysLeftBehind,
                                                                         const CFPreferencesMarker& marker)
{
    const QString oldPath = oldFilePath(applicationID);
    const auto current = openStore(applicationID);
    if (!QFileInfo::exists(oldPath) || !current)
        return std::nullopt;
    // Read through the checks every file the user names gets, for their reasons.
    if (const FileContents readable = readFileContents(oldPath, kMostOldFileBytes); !readable.ok())
        return CFPreferencesFileFailure{oldPath, readable.failure};
    QSettings old(oldPath, QSettings::IniFormat);
    if (old.status() != QSettings::NoError)
        return CFPreferencesFileFailure{oldPath, QStringLiteral("Its text is not in the settings format.")};
    QStringList staying = keysLeftBehind;
    if (!marker.key.isEmpty() && old.value(marker.key).toString() != marker.text)
        staying += marker.keysCounted;
    // Any bytes parse as some keys; only known ones show the file is ours.
    QStringList leaving = old.allKeys();
    for (const QString& key : staying)
        leaving.removeAll(key);
    const QStringList moving = known(leaving, knownKeys);
    if (moving.isEmpty() && known(old.allKeys(), staying).isEmpty())
        return CFPreferencesFileFailure{oldPath, QStringLiteral("It holds none of the settings I keep.")};

    for (const QString& key : moving) {
        if (!current->contains(key))
            current->setValue(key, old.value(key));
    }
    current->sync();
    // The old file stays whole until the next start tries again.
    if (current->status() == QSettings::NoError)
        removeFromOldFile(old, leaving);
    return std::nullopt;
}

QVariant CFPreferencesCopyNativeStoreValue(const QString& key, const QString& applicationID)
{
    const auto old = openFile(oldFilePath(applicationID));
    return old ? old->value(key) : QVariant();
}

void CFPreferencesRemoveNativeStoreValue(const QString& key, const QString& applicationID)
{
    if (const auto old = openFile(oldFilePath(applicationID)); old && old->contains(key))
        removeFromOldFile(*old, {key});
}
