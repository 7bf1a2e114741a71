// One QApplication for every test program (offscreen under CTest), with the
// desktop seams replaced by recording fakes before any test runs.

#include "support/fakes.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Settings, support folders, hand-off folders and the Pictures folder of a test
// run live in a home of its own, never in the user's.
void isolateHome(const QTemporaryDir& home)
{
    const QString root = home.path();
    for (const char* sub : {"config", "data", "cache", "Pictures"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    qputenv("HOME", root.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toLocal8Bit());
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    isolateHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("qor-tests"));
    QApplication::setApplicationName(QStringLiteral("com.qor.lumavista.tests"));
    QImageReader::setAllocationLimit(2048);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installFakes();
    return RUN_ALL_TESTS();
}
