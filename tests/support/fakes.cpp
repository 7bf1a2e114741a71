/*
 * Each fake records what it was asked before it decides on an answer, so refused and failing calls
 * show up in the records too. Answers come from queues or settings that a test fills beforehand,
 * with a default once a queue is empty. installFakes() hands the fakes over to the desktop seams
 * and keeps plain pointers to them, through which the accessors and resetFakes() reach the same
 * objects; it therefore has to run before either is used.
 */
#include "support/fakes.h"

#include <QPageLayout>
#include <QPrinter>

#include <utility>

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

void RecordingLauncher::openUrl(const QUrl& url, const LaunchFailed& failed)
{
    urls.append(url);
    // The handler is only stored here; failStarted() calls it later, with this URL as what was
    // opened.
    watched_.append({url, failed});
}

ProgramRun RecordingLauncher::runProgram(const QString& program, const QStringList& arguments)
{
    programs.append({program, arguments});
    // Asked before respond and programResult, so a run held for silent ends without an answer
    // whatever those say.
    if (silent && silent(program, arguments))
        return {ProgramRun::End::NoAnswer, {}};
    // An empty array is a success without output, while an absent one is a failure. With respond
    // unset and programResult false the result is absent, and a default ProgramRun is returned
    // below.
    const std::optional<QByteArray> output = respond         ? respond(program, arguments)
                                             : programResult ? std::optional<QByteArray>(QByteArray())
                                                             : std::nullopt;
    if (!output)
        return {};
    return {ProgramRun::End::Succeeded, *output};
}

void RecordingLauncher::startProgram(const QString& program, const QStringList& arguments, const LaunchFailed& failed)
{
    started.append({program, arguments});
    watched_.append({QUrl(), failed});
}

void RecordingLauncher::openWith(const QString& desktopEntry, const QList<QUrl>& urls, const LaunchFailed& failed)
{
    openedWith.append({desktopEntry, urls});
    // Only the first URL is named in a failure; value(0) gives an empty QUrl when the list is
    // empty.
    watched_.append({urls.value(0), failed});
}

void RecordingLauncher::failStarted(const QString& reason)
{
    // The list is emptied before the first handler runs, so a handler may start another program
    // without disturbing the loop, and a second call does not tell the same failure twice.
    for (const auto& [opened, failed] : std::exchange(watched_, {}))
        if (failed)
            failed({reason, opened});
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

QUrl RecordingFilePanels::runSavePanel(const SavePanelRequest& request)
{
    savesShown.append(request);
    if (saveAnswers.empty())
        return {};
    QUrl answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

bool RecordingPrintPanel::runPrintPanel(QPrinter& printer, QWidget*)
{
    // Noted before the answer is looked up, so a cancelled panel leaves its orientation too.
    orientations.append(printer.pageLayout().orientation() == QPageLayout::Landscape ? NSLandscapeOrientation
                                                                                     : NSPortraitOrientation);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // An empty name would turn printing to a file off, hence /dev/null.
    printer.setOutputFileName(outputFile.isEmpty() ? QStringLiteral("/dev/null") : outputFile);
    if (answers.empty())
        return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

WallpaperPortal::Answer RecordingWallpaperPortal::setWallpaperFile(const QString& path)
{
    files.append(path);
    return answer;
}

KeychainSecret FakeKeychain::read(const QString& service, const QString& account)
{
    calls.append(QStringLiteral("read"));
    if (unavailable)
        return {KeychainStatus::Failed, QString()};
    const auto it = items.constFind({service, account});
    if (it == items.cend())
        return {KeychainStatus::NotFound, QString()};
    return {KeychainStatus::Ok, *it};
}

KeychainStatus FakeKeychain::write(const QString& service, const QString& account, const QString& secret)
{
    calls.append(QStringLiteral("write"));
    if (unavailable)
        return KeychainStatus::Failed;
    // Replaces a secret already stored for the same service and account, and reports Ok either
    // way.
    items.insert({service, account}, secret);
    return KeychainStatus::Ok;
}

KeychainStatus FakeKeychain::remove(const QString& service, const QString& account)
{
    calls.append(QStringLiteral("remove"));
    if (unavailable)
        return KeychainStatus::Failed;
    return items.remove({service, account}) > 0 ? KeychainStatus::Ok : KeychainStatus::NotFound;
}

void RecordingTerminator::terminate(int status)
{
    statuses.append(status);
    // The exception keeps the promise not to return: the caller's code is unwound up to whoever
    // catches Terminated.
    throw Terminated{status};
}

namespace {
// None of these own their fake; the seam it was installed in does. They are null until
// installFakes() runs, and one would dangle if its fake were replaced and destroyed.
// DesktopLauncherInPlace holds on to the launcher it replaces, so gLauncher stays valid meanwhile.
RecordingAlertPresenter* gAlerts = nullptr;
RecordingLauncher* gLauncher = nullptr;
RecordingTerminator* gTerminator = nullptr;
RecordingFilePanels* gFilePanels = nullptr;
RecordingPrintPanel* gPrintPanel = nullptr;
RecordingWallpaperPortal* gWallpaperPortal = nullptr;
FakeKeychain* gKeychain = nullptr;
} // namespace

void installFakes()
{
    auto a = std::make_unique<RecordingAlertPresenter>();
    // The pointer is taken before the move, which leaves the unique_ptr empty; the same order
    // holds for each fake below.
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
    auto pp = std::make_unique<RecordingPrintPanel>();
    gPrintPanel = pp.get();
    PrintPanel::install(std::move(pp));
    auto w = std::make_unique<RecordingWallpaperPortal>();
    gWallpaperPortal = w.get();
    WallpaperPortal::install(std::move(w));
    auto k = std::make_unique<FakeKeychain>();
    gKeychain = k.get();
    Keychain::install(std::move(k));
}

RecordingAlertPresenter& alerts() { return *gAlerts; }
RecordingLauncher& launcher() { return *gLauncher; }
RecordingTerminator& terminator() { return *gTerminator; }
RecordingFilePanels& filePanels() { return *gFilePanels; }
RecordingPrintPanel& printPanel() { return *gPrintPanel; }
RecordingWallpaperPortal& wallpaperPortal() { return *gWallpaperPortal; }
FakeKeychain& keychain() { return *gKeychain; }

void resetFakes()
{
    gAlerts->reset();
    gLauncher->reset();
    gFilePanels->reset();
    gPrintPanel->reset();
    gTerminator->statuses.clear();
    gWallpaperPortal->reset();
    gKeychain->reset();
}

} // namespace testsupport
