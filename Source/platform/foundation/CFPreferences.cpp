#include "platform/foundation/CFPreferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <optional>

namespace {

QSettings store(const QString& applicationID = QCoreApplication::applicationName())
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     applicationID);
}

std::optional<bool> strictBoolean(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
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
    default:
        return std::nullopt;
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

bool CFPreferencesAppSynchronize()
{
    return CFPreferencesAppSynchronize(QCoreApplication::applicationName());
}

QVariant CFPreferencesCopyAppValue(const QString& key, const QString& applicationID)
{
    return store(applicationID).value(key);
}

void CFPreferencesSetAppValue(const QString& key, const QVariant& value, const QString& applicationID)
{
    auto settings = store(applicationID);
    if (value.isNull())
        settings.remove(key);
    else
        settings.setValue(key, value);
}

bool CFPreferencesAppSynchronize(const QString& applicationID)
{
    auto settings = store(applicationID);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool CFPreferencesGetAppBooleanValue(const QString& key, const QString& applicationID, bool* valid)
{
    const auto value = strictBoolean(CFPreferencesCopyAppValue(key, applicationID));
    if (valid)
        *valid = value.has_value();
    return value.value_or(false);
}

void CFPreferencesMoveFromNativeStore()
{
    QSettings old(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                  QCoreApplication::applicationName());
    const QString oldFile = old.fileName();
    if (!QFile::exists(oldFile))
        return;
    auto current = store();
    for (const QString& key : old.allKeys())
        if (!current.contains(key))
            current.setValue(key, old.value(key));
    current.sync();
    if (current.status() == QSettings::NoError)
        QFile::remove(oldFile);
}
