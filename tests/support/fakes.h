#pragma once
// Recording fakes behind the desktop seams. installFakes() puts fresh ones in
// place; each test reaches them through the accessors and resets them as it needs.

#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/FilePanels.h"
#include "platform/services/Launcher.h"
#include "platform/services/Terminator.h"

#include <QList>
#include <QUrl>

#include <deque>
#include <utility>

namespace testsupport {

class RecordingAlertPresenter : public AlertPresenter {
public:
    int present(const AlertRequest& request) override;
    // Answers given in order; when none is left every alert answers 1.
    std::deque<int> answers;
    QList<AlertRequest> shown;
    void reset() { answers.clear(); shown.clear(); }
};

class RecordingLauncher : public Launcher {
public:
    bool openUrl(const QUrl& url) override;
    bool runProgram(const QString& program, const QStringList& arguments) override;
    bool openWith(const QString& desktopEntry, const QList<QUrl>& urls) override;
    QList<QUrl> urls;
    QList<std::pair<QString, QStringList>> programs;
    QList<std::pair<QString, QList<QUrl>>> openedWith;
    bool programResult = true;
    void reset() { urls.clear(); programs.clear(); openedWith.clear(); programResult = true; }
};

class RecordingFilePanels : public FilePanels {
public:
    QList<QUrl> runOpenPanel(const OpenPanelRequest& request) override;
    // Choices given in order; when none is left the panel is cancelled.
    std::deque<QList<QUrl>> answers;
    QList<OpenPanelRequest> shown;
    void reset() { answers.clear(); shown.clear(); }
};

// Thrown by the recording terminator in place of ending the process.
struct Terminated {
    int status;
};

class RecordingTerminator : public Terminator {
public:
    [[noreturn]] void terminate(int status) override;
    QList<int> statuses;
};

void installFakes();
RecordingAlertPresenter& alerts();
RecordingLauncher& launcher();
RecordingTerminator& terminator();
RecordingFilePanels& filePanels();

// Resets every fake; a fixture's SetUp calls it.
void resetFakes();

} // namespace testsupport
