#include "platform/services/Launcher.h"

#include "platform/services/DesktopEntry.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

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

} // namespace

Launcher& Launcher::current() { return *slot(); }

std::unique_ptr<Launcher> Launcher::install(std::unique_ptr<Launcher> launcher)
{
    auto old = std::move(slot());
    slot() = std::move(launcher);
    return old;
}

bool DesktopLauncher::openUrl(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

bool DesktopLauncher::runProgram(const QString& program, const QStringList& arguments)
{
    return programOutput(program, arguments).has_value();
}

std::optional<QByteArray> DesktopLauncher::programOutput(const QString& program, const QStringList& arguments)
{
    if (!isRunnable(program))
        return std::nullopt;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted())
        return std::nullopt;
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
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
