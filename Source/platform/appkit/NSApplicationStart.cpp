/*
 * Creates the QApplication and ends the process with a plain message when no display can be had.
 * The environment is checked first; a display that is named but cannot be reached shows up as a
 * fatal Qt message, caught by a handler installed only during construction.
 */
#include "platform/appkit/NSApplicationStart.h"

#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Must be set before anything can call needDesktop(), which prints it.
QByteArray programName;

[[noreturn]] void needDesktop()
{
    std::fprintf(stderr,
                 "%s: this program needs a desktop session to show its windows; "
                 "on a machine without one, start it through xvfb-run.\n",
                 programName.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// The platforms that draw on a display server.
bool needsDisplay()
{
    // An unset platform counts as needing a display; a value such as "offscreen" does not.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
}

QtMessageHandler qtHandler = nullptr;

// Qt's fatal message while it starts is a display it could not reach.
void startingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        needDesktop();
    qtHandler(type, context, message);
}

} // namespace

void NSApplicationPrepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

std::unique_ptr<QApplication> NSApplicationCreate(int& argc, char** argv)
{
    NSApplicationPrepareProcess();
    programName = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName().toLocal8Bit();
    if (needsDisplay() && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        needDesktop();
    qtHandler = qInstallMessageHandler(startingHandler);
    auto application = std::make_unique<QApplication>(argc, argv);
    // Put back at once, so that a later fatal message is not reported as a missing desktop.
    qInstallMessageHandler(qtHandler);
    return application;
}
