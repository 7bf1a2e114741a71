#include "platform/foundation/CFPreferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

TEST(CFPreferences, SettingsOfQtsDefaultFileMoveIntoTheStoreOnce)
{
    QSettings old(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                  QCoreApplication::applicationName());
    old.setValue(QStringLiteral("probe/onlyOld"), 1234);
    old.setValue(QStringLiteral("probe/both"), 99);
    old.sync();
    ASSERT_TRUE(QFile::exists(old.fileName()));
    CFPreferencesSetAppValue(QStringLiteral("probe/both"), 5);

    CFPreferencesMoveFromNativeStore();
    EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("probe/onlyOld")).toInt(), 1234);
    EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("probe/both")).toInt(), 5) << "the store's own value stays";
    EXPECT_FALSE(QFile::exists(old.fileName()));

    CFPreferencesSetAppValue(QStringLiteral("probe/onlyOld"), 7);
    CFPreferencesMoveFromNativeStore();
    EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("probe/onlyOld")).toInt(), 7) << "moved only once";
    CFPreferencesSetAppValue(QStringLiteral("probe"), QVariant());
}
