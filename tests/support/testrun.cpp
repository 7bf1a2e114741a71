/*
 * Points the environment at a temporary home and then configures and runs the tests. TestHome must
 * outlive the run, since its folder is removed with it.
 */
#include "support/testrun.h"

#include "platform/imageio/DecoderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>

namespace testsupport {

TestHome::TestHome()
{
    const QString root = home_.path();
    for (const char* sub : {"config", "data", "cache", "Pictures"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // The XDG variables are set as well as HOME, because an inherited value would otherwise take
    // precedence over the folders below HOME.
    qputenv("HOME", root.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runAllTests(int& argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("qor-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("com.qor.lumavista.tests"));
    QImageReader::setAllocationLimit(2048);
    // The programs under test are not beside it.
    installDecoderProgram(QStringLiteral(LUMAVISTA_DECODER_PROGRAM));
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has by now taken its own flags out of argc and argv.
    return RUN_ALL_TESTS();
}

} // namespace testsupport
