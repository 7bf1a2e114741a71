#pragma once
// The application's preferences store: one INI file per application domain of
// the running organisation ("qor", "com.qor.lumavista" in the application),
// in the user's configuration folder. The file is opened only while its path
// holds a regular file or nothing: a pipe there would block every call, a
// device feed it without end. Otherwise reads find nothing and writes are
// dropped.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// A null QVariant when the key is missing.
QVariant CFPreferencesCopyAppValue(const QString& key);
// A null value removes the key.
void CFPreferencesSetAppValue(const QString& key, const QVariant& value);
bool CFPreferencesAppSynchronize();

// A settings file that cannot be used, and why, as a sentence for the user.
struct CFPreferencesFileFailure {
    QString path;
    QString reason;
};

// The same calls for a named application domain of the running organisation.
QVariant CFPreferencesCopyAppValue(const QString& key, const QString& applicationID);
void CFPreferencesSetAppValue(const QString& key, const QVariant& value, const QString& applicationID);
// False when a change since the last synchronisation, or the file now, could
// not be written; the failure (when asked for) then names the file and, where
// the system says, why. The file stays as it was.
bool CFPreferencesAppSynchronize(const QString& applicationID, CFPreferencesFileFailure* failure = nullptr);
// A boolean read strictly: true/false, yes/no (any case) or the numbers 1/0.
// Anything else, or a missing key, answers false with valid set to false.
bool CFPreferencesGetAppBooleanValue(const QString& key, const QString& applicationID, bool* valid = nullptr);

// Present when the domain's file cannot be kept because its path holds a
// folder, a pipe, a device or a socket.
std::optional<CFPreferencesFileFailure> CFPreferencesStoreFailure(const QString& applicationID);

// Keys that count only in a file whose marker key holds the marker's text.
struct CFPreferencesMarker {
    QString key;
    QString text;
    QStringList keysCounted;
};

// Settings that earlier versions kept in Qt's default file of the domain (the
// native format, "<domain>.conf") move into the store: each known key not set
// there takes its old value. A known key ending in "/" names a whole group.
// Keys in keysLeftBehind are known but not copied: the old file keeps them
// alone until they are removed. It keeps the marker's keys too while it lacks
// the marker: in the store they would count for nothing and be written over.
// It goes once every known key it holds has been written, and keys nobody
// knows go with it. Present when the old file is there but cannot be read as
// settings or holds no known key (it is then left as it is); nothing is done
// while the store itself cannot be kept.
std::optional<CFPreferencesFileFailure> CFPreferencesMoveFromNativeStore(const QString& applicationID,
                                                                         const QStringList& knownKeys,
                                                                         const QStringList& keysLeftBehind = {},
                                                                         const CFPreferencesMarker& marker = {});
// A key left behind in the old file; null when there is none.
QVariant CFPreferencesCopyNativeStoreValue(const QString& key, const QString& applicationID);
// Removes a key left behind, and the old file once it holds nothing else.
void CFPreferencesRemoveNativeStoreValue(const QString& key, const QString& applicationID);
