// The widget application of every test program above the pixel core, with the
// desktop seams replaced by recording fakes before any test runs.

#include "support/fakes.h"
#include "support/testrun.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const testsupport::TestHome home;
    QApplication app(argc, argv);
    testsupport::installFakes();
    return testsupport::runAllTests(argc, argv);
}
