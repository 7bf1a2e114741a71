#include "platform/foundation/CFPreferences.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

} // namespace

QVariant CFPreferencesCopyAppValue(const QString& key)
{
    return store().value(key);
}

void CFPreferencesSetAppValue(const QString& key, const QVariant& value)
{
    auto settings = store();
    if (value.isNull())
        settings.remove(key);
    else
        settings.setValue(key, value);
}

bool CFPreferencesAppSynchronize()
{
    auto settings = store();
    settings.sync();
    return settings.status() == QSettings::NoError;
}
