// One QApplication for every test program (offscreen under CTest), with the
// desktop seams replaced by recording fakes before any test runs.

#include "support/fakes.h"

#include <QApplication>
#include <QImageReader>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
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
