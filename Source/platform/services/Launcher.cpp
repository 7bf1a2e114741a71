/*
 * Starts other programs in two ways. Hand-offs go to startWatched and return without waiting,
 * while runProgram waits on a QProcess under a deadline and reports how it ended. Both work behind
 * a replaceable Launcher held in a single static slot.
 */
#include "platform/services/Launcher.h"

#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/services/DesktopEntry.h"
#include "platform/services/WatchedStart.h"

#include <QDeadlineTimer>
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
    // A name with a slash is taken as a path and not looked up in PATH; if nothing is there, the
    // start itself fails.
    return program.contains(QLatin1Char('/')) || !QStandardPaths::findExecutable(program).isEmpty();
}

// Killed processes end at once; this only bounds the wait for one the
// system holds up.
constexpr int kKilledEndMs = 1000;

// The run in a process group of its own: a shell script's children hold its
// output open, and would outlive it.
void killGroup(QProcess& process)
{
    // A negative pid signals the whole process group. This relies on the child having made itself
    // group leader, which runWithDeadline arranges.
    if (const qint64 pid = process.processId(); pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
    process.waitForFinished(kKilledEndMs);
}

ProgramRun runWithDeadline(const QString& program, const QStringList& arguments, std::chrono::milliseconds deadline)
{
    // One deadline covers both waits: if starting takes 200 of 5000 ms, 4800 remain for finishing.
    const QDeadlineTimer until(deadline);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Runs in the child before the program is executed, so whatever it starts inherits the group
    // that killGroup ends.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    const bool finished =
        process.waitForStarted(int(until.remainingTime())) && process.waitForFinished(int(until.remainingTime()));
    if (!finished) {
        // Not running here means it never started: the default result, Failed, rather than
        // NoAnswer.
        if (process.state() == QProcess::NotRunning)
            return {};
        killGroup(process);
        return {ProgramRun::End::NoAnswer, {}};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return {ProgramRun::End::Succeeded, process.readAllStandardOutput()};
}

// The failure with what the program was handed.
LaunchFailed naming(const QUrl& opened, const LaunchFailed& failed)
{
    // An empty callback must stay empty: wrapped in a lambda it would look callable and throw when
    // called.
    if (!failed)
        return {};
    return [opened, failed](const LaunchFailure& failure) { failed({failure.reason, opened}); };
}

} // namespace

Launcher& Launcher::current() { return *slot(); }

std::unique_ptr<Launcher> Launcher::install(std::unique_ptr<Launcher> launcher)
{
    // The slot is null between these two lines. The old launcher goes to the caller, who can
    // install it again; current() dereferences the slot unchecked, so never install null.
    auto old = std::move(slot());
    slot() = std::move(launcher);
    return old;
}

void DesktopLauncher::openUrl(const QUrl& url, const LaunchFailed& failed)
{
    // A file goes by its path, which xdg-open takes as it is.
    const QString item = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    startWatched(QStringLiteral("xdg-open"), {item}, watch_, naming(url, failed));
}

ProgramRun DesktopLauncher::runProgram(const QString& program, const QStringList& arguments)
{
    if (!isRunnable(program))
        return {};
    return keepingWindowsPainted([&] { return runWithDeadline(program, arguments, deadline_); });
}

void DesktopLauncher::startProgram(const QString& program, const QStringList& arguments, const LaunchFailed& failed)
{
    startWatched(program, arguments, watch_, failed);
}

void DesktopLauncher::openWith(const QString& desktopEntry, const QList<QUrl>& urls, const LaunchFailed& failed)
{
    // value(0) yields an empty URL when the list is empty, where first() would be invalid.
    const LaunchFailed told = naming(urls.value(0), failed);
    if (const auto command = DesktopEntryCommand(desktopEntry, urls))
        startWatched(command->first(), command->mid(1), watch_, told);
    else if (told)
        told({QStringLiteral("\"%1\" names no program to run").arg(desktopEntry), {}});
}
