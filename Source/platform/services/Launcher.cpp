#include "platform/services/Launcher.h"

#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/services/DesktopEntry.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

#include <sys/types.h>
#include <unistd.h>

namespace {

std::unique_ptr<Launcher>& slot()
{
    static std::unique_ptr<Launcher> launcher = std::make_unique<DesktopLauncher>();
    return launcher;
}

bool isRunnable(const QString& program)
{
    return program.contains(QLatin1Char('/')) || !QStandardPaths::findExecutable(program).isEmpty();
}

// Killed processes end at once; this only bounds the wait for one the
// system holds up.
constexpr int kKilledEndMs = 1000;

// The run in a process group of its own: a shell script's children hold its
// output open, and would outlive it.
void killGroup(QProcess& process)
{
    if (const qint64 pid = process.processId(); pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
    process.waitForFinished(kKilledEndMs);
}

ProgramRun runWithDeadline(const QString& program, const QStringList& arguments, std::chrono::milliseconds deadline)
{
    const QDeadlineTimer until(deadline);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    const bool finished =
        process.waitForStarted(int(until.remainingTime())) && process.waitForFinished(int(until.remainingTime()));
    if (!finished) {
        if (process.state() == QProcess::NotRunning)
            return {};
        killGroup(process);
        return {ProgramRun::End::NoAnswer, {}};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return {ProgramRun::End::Succeeded, process.readAllStandardOutput()};
}

} // namespace

Launcher& Launcher::current() { return *slot(); }

std::unique_ptr<Launcher> Launcher::install(std::unique_ptr<Launcher> launcher)
{
    auto old = std::move(slot());
    slot() = std::move(launcher);
    return old;
}

bool DesktopLauncher::openUrl(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

ProgramRun DesktopLauncher::runProgram(const QString& program, const QStringList& arguments)
{
    if (!isRunnable(program))
        return {};
    return keepingWindowsPainted([&] { return runWithDeadline(program, arguments, deadline_); });
}

bool DesktopLauncher::startProgram(const QString& program, const QStringList& arguments)
{
    return isRunnable(program) && QProcess::startDetached(program, arguments);
}

bool DesktopLauncher::openWith(const QString& desktopEntry, const QList<QUrl>& urls)
{
    const auto command = DesktopEntryCommand(desktopEntry, urls);
    if (!command || QStandardPaths::findExecutable(command->first()).isEmpty())
        return false;
    return QProcess::startDetached(command->first(), command->mid(1));
}
