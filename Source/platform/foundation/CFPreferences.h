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
