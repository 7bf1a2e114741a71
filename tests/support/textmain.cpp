// Fonts need the GUI application (offscreen in tests); still no widgets.

#include "support/testrun.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    const testsupport::TestHome home;
    QGuiApplication app(argc, argv);
    return testsupport::runAllTests(argc, argv);
}
