// Pixel tests draw no text, so they run without a window system.

#include "support/testrun.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    const testsupport::TestHome home;
    QCoreApplication app(argc, argv);
    return testsupport::runAllTests(argc, argv);
}
