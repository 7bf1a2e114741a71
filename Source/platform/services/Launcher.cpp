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

} // namespace

Launcher& Launcher::current()
{
    return *slot();
}

std::unique_ptr<Launcher> Launcher::install(std::unique_ptr<Launcher> launcher)
{
    auto old = std::move(slot());
    slot() = std::move(launcher);
    return old;
}

bool DesktopLauncher::openUrl(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopLauncher::runProgram(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty() && !program.contains(QLatin1Char('/')))
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted())
        return false;
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool DesktopLauncher::openWith(const QString& desktopEntry, const QList<QUrl>& urls)
{
    const auto command = DesktopEntryCommand(desktopEntry, urls);
    if (!command || QStandardPaths::findExecutable(command->first()).isEmpty())
        return false;
    return QProcess::startDetached(command->first(), command->mid(1));
}
