#include "support/fakes.h"

namespace testsupport {

int RecordingAlertPresenter::present(const AlertRequest& request)
{
    shown.append(request);
    if (answers.empty())
        return 1;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

bool RecordingLauncher::openUrl(const QUrl& url)
{
    urls.append(url);
    return true;
}

bool RecordingLauncher::runProgram(const QString& program, const QStringList& arguments)
{
    programs.append({program, arguments});
    return programResult;
}

bool RecordingLauncher::openWith(const QString& desktopEntry, const QList<QUrl>& urls)
{
    openedWith.append({desktopEntry, urls});
    return programResult;
}

QList<QUrl> RecordingFilePanels::runOpenPanel(const OpenPanelRequest& request)
{
    shown.append(request);
    if (answers.empty())
        return {};
    QList<QUrl> answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingTerminator::terminate(int status)
{
    statuses.append(status);
    throw Terminated{status};
}

namespace {
RecordingAlertPresenter* gAlerts = nullptr;
RecordingLauncher* gLauncher = nullptr;
RecordingTerminator* gTerminator = nullptr;
RecordingFilePanels* gFilePanels = nullptr;
} // namespace

void installFakes()
{
    auto a = std::make_unique<RecordingAlertPresenter>();
    gAlerts = a.get();
    AlertPresenter::install(std::move(a));
    auto l = std::make_unique<RecordingLauncher>();
    gLauncher = l.get();
    Launcher::install(std::move(l));
    auto t = std::make_unique<RecordingTerminator>();
    gTerminator = t.get();
    Terminator::install(std::move(t));
    auto p = std::make_unique<RecordingFilePanels>();
    gFilePanels = p.get();
    FilePanels::install(std::move(p));
}

RecordingAlertPresenter& alerts() { return *gAlerts; }
RecordingLauncher& launcher() { return *gLauncher; }
RecordingTerminator& terminator() { return *gTerminator; }
RecordingFilePanels& filePanels() { return *gFilePanels; }

void resetFakes()
{
    gAlerts->reset();
    gLauncher->reset();
    gFilePanels->reset();
    gTerminator->statuses.clear();
}

} // namespace testsupport
