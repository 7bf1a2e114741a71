#pragma once
// The application's preferences store: QSettings in the INI format under the
// organisation and application names of the running QCoreApplication
// ("qor", "com.qor.lumavista" in the application).

#include <QString>
#include <QVariant>

// A null QVariant when the key is missing.
QVariant CFPreferencesCopyAppValue(const QString& key);
// A null value removes the key.
void CFPreferencesSetAppValue(const QString& key, const QVariant& value);
bool CFPreferencesAppSynchronize();

// The same calls for a named application domain of the running organisation.
QVariant CFPreferencesCopyAppValue(const QString& key, const QString& applicationID);
void CFPreferencesSetAppValue(const QString& key, const QVariant& value, const QString& applicationID);
bool CFPreferencesAppSynchronize(const QString& applicationID);
// A boolean read strictly: true/false, yes/no (any case) or the numbers 1/0.
// Anything else, or a missing key, answers false with valid set to false.
bool CFPreferencesGetAppBooleanValue(const QString& key, const QString& applicationID, bool* valid = nullptr);

// Settings that earlier versions read from Qt's default settings file (the
// native format under the same names, "com.qor.lumavista.conf") move into this
// store once: each key not set here takes its old value, then the old file
// is removed.
void CFPreferencesMoveFromNativeStore();
