#pragma once
// Recording fakes behind the desktop seams. installFakes() puts fresh ones in
// place; each test reaches them through the accessors and resets them as it needs.

#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/FilePanels.h"
#include "platform/appkit/NSPrintOperation.h"
#include "platform/foundation/SecKeychain.h"
#include "platform/services/Launcher.h"
#include "platform/services/Terminator.h"
#include "platform/services/WallpaperPortal.h"

#include <QList>
#include <QUrl>

#include <QMap>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace testsupport {

class RecordingAlertPresenter : public AlertPresenter {
public:
    int present(const AlertRequest& request) override;
    // Answers given in order; when none is left every alert answers 1.
    std::deque<int> answers;
    QList<AlertRequest> shown;
    void reset()
    {
        answers.clear();
        shown.clear();
    }
};

class RecordingLauncher : public Launcher {
public:
    void openUrl(const QUrl& url, const LaunchFailed& failed) override;
    ProgramRun runProgram(const QString& program, const QStringList& arguments) override;
    void startProgram(const QString& program, const QStringList& arguments, const LaunchFailed& failed) override;
    void openWith(const QString& desktopEntry, const QList<QUrl>& urls, const LaunchFailed& failed) override;
    QList<QUrl> urls;
    // Programs run and waited for, in order.
    QList<std::pair<QString, QStringList>> programs;
    // Programs started without waiting.
    QList<std::pair<QString, QStringList>> started;
    QList<std::pair<QString, QList<QUrl>>> openedWith;
    bool programResult = true;
    // When set, answers for each program run and waited for (absent: it failed);
    // otherwise each succeeds with no output when programResult is true.
    std::function<std::optional<QByteArray>(const QString&, const QStringList&)> respond;
    // When set, the runs it holds for end without an answer, as at a deadline.
    std::function<bool(const QString&, const QStringList&)> silent;
    // Tells each hand-off started since the last reset or call that its
    // program failed for the reason, as a real one's end is told after the
    // start returned.
    void failStarted(const QString& reason);
    void reset()
    {
        urls.clear();
        programs.clear();
        started.clear();
        openedWith.clear();
        programResult = true;
        respond = nullptr;
        silent = nullptr;
        watched_.clear();
    }

private:
    QList<std::pair<QUrl, LaunchFailed>> watched_;
};

// The desktop's own launcher in place of the recording one while it lives,
// for stand-in programs (standinprograms.h) to answer.
class DesktopLauncherInPlace {
public:
    DesktopLauncherInPlace() : replaced_(Launcher::install(std::make_unique<DesktopLauncher>())) {}
    ~DesktopLauncherInPlace() { Launcher::install(std::move(replaced_)); }
    DesktopLauncherInPlace(const DesktopLauncherInPlace&) = delete;
    DesktopLauncherInPlace& operator=(const DesktopLauncherInPlace&) = delete;

private:
    std::unique_ptr<Launcher> replaced_;
};

// Answers Failed unless told otherwise, as where no portal runs.
class RecordingWallpaperPortal : public WallpaperPortal {
public:
    Answer setWallpaperFile(const QString& path) override;
    QStringList files;
    Answer answer = Answer::Failed;
    void reset()
    {
        files.clear();
        answer = Answer::Failed;
    }
};

class RecordingFilePanels : public FilePanels {
public:
    QList<QUrl> runOpenPanel(const OpenPanelRequest& request) override;
    QUrl runSavePanel(const SavePanelRequest& request) override;
    // Choices given in order; when none is left the panel is cancelled.
    std::deque<QList<QUrl>> answers;
    QList<OpenPanelRequest> shown;
    // The same for the save panel.
    std::deque<QUrl> saveAnswers;
    QList<SavePanelRequest> savesShown;
    void reset()
    {
        answers.clear();
        shown.clear();
        saveAnswers.clear();
        savesShown.clear();
    }
};

// Prints into a PDF file instead of asking: outputFile, or nowhere when it is
// empty. Records the orientation each printer was set up with.
class RecordingPrintPanel : public PrintPanel {
public:
    bool runPrintPanel(QPrinter& printer, QWidget* window) override;
    // Answers given in order; when none is left the panel is confirmed.
    std::deque<bool> answers;
    QList<NSPrintingOrientation> orientations;
    QString outputFile;
    void reset()
    {
        answers.clear();
        orientations.clear();
        outputFile.clear();
    }
};

// A credential store in memory: items by service and account.
class FakeKeychain : public Keychain {
public:
    KeychainSecret read(const QString& service, const QString& account) override;
    KeychainStatus write(const QString& service, const QString& account, const QString& secret) override;
    KeychainStatus remove(const QString& service, const QString& account) override;
    QMap<std::pair<QString, QString>, QString> items;
    // When set, every call fails as where no Secret Service runs.
    bool unavailable = false;
    // "read", "write" and "remove", in the order asked.
    QStringList calls;
    void reset()
    {
        items.clear();
        unavailable = false;
        calls.clear();
    }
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
RecordingPrintPanel& printPanel();
RecordingWallpaperPortal& wallpaperPortal();
FakeKeychain& keychain();

// Resets every fake; a fixture's SetUp calls it.
void resetFakes();

} // namespace testsupport
