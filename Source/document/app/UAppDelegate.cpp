/*
 * Starts the program and answers its Help menu. UAPPDELEGATE_RUNCOCOAAPPLICATION makes the
 * QApplication, opens the settings store and takes one delegate through awakeFromNib and openFiles
 * before it enters the main loop; the welcome window waits until that loop runs. These steps share
 * the global preferences record, which awakeFromNib fills and the agreement and welcome steps
 * change and write back. The menu commands run on the same delegate, which lives on the stack of
 * the run function until the loop has ended.
 */
#include "document/app/UAppDelegate.h"

#include "LumaVersion.h"
#include "document/app/UQorAbout.h"
#include "document/app/UQorEULA.h"
#include "document/app/UQorWelcome.h"
#include "document/app/preferences.h"
#include "document/model/globalImages.h"
#include "document/model/globals.h"
#include "document/window/OpenFiles.h"
#include "document/window/TMyDocument.h"
#include "effects/kernels/shadermanager.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/FileOpenReport.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSApplicationStart.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/foundation/CFPreferences.h"
#include "platform/quartz/ImageBuffer.h"
#include "platform/services/SessionBus.h"
#include "platform/services/Terminator.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/EasyFile_files.h"
#include "toolkit/commonprocs.h"

#include <QApplication>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

NSDocumentController& controller() { return NSDocumentController::sharedDocumentController(); }

// Counted from the start, while the application object is made: a silent bus
// holds up the first window by less than this, and a working one on a busy
// desktop, slow to be scheduled, mostly answers within it.
constexpr std::chrono::milliseconds kSessionBusDeadline{900};

// Trimmed, so a setting of blanks alone counts as not set and leaves the menu item disabled.
QString webSite() { return CFPreferencesCopyAppValue(QString::fromLatin1(kWebSiteKey)).toString().trimmed(); }

void tellManualNotOpened(const LaunchFailure& failure)
{
    // Both texts go in through one arg call, so a "%2" inside the reason is not taken for the
    // place of the path.
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to open the manual"),
                                   QStringLiteral("I was unable to open the manual: %1. Please install or choose a PDF "
                                                  "viewer, or open the manual yourself: it is at \"%2\".")
                                       .arg(failure.reason, failure.opened.toLocalFile()));
}

} // namespace

void TApplicationDelegate::awakeFromNib()
{
    // The preferences come first: the first-run test below reads the record filled here, and a
    // store without the marker gives the default, firstrun = true.
    PREFERENCES_INITPREFERENCES();
    GLOBALS_INITGLOBALS();
    GLOBALIMAGES_INITGLOBALIMAGES();
    U_SHADERMANAGER_GSHADERS = SHADERMANAGER_INITSHADERS(U_SHADERMANAGER_GSHADERNAMES);
    if (U_PREFERENCES_GTHEPREFS.firstrun) {
        TQorEULA agreement;
        if (!agreement.runEULA())
            Terminator::current().terminate(0);
        // Saved as soon as the user agrees, so keeping the answer does not depend on how the rest
        // of the run ends.
        U_PREFERENCES_GTHEPREFS.firstrun = false;
        PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
    }
    // The builder outlives this call, so it holds a guarded pointer: once the delegate is gone it
    // adds nothing instead of calling a dead object. It is set before the first document is made
    // below.
    NSApplicationSetMainMenuBuilder([self = QPointer<TApplicationDelegate>(this)](QMenuBar* bar) {
        if (self)
            self->addMenuTo(bar);
    });
    if (!controller().currentDocument())
        controller().newTransientDocument();
}

void TApplicationDelegate::applicationDidFinishLaunching()
{
    if (U_PREFERENCES_GTHEPREFS.neverever)
        return;
    TQorWelcome welcome;
    welcome.runWelcome();
    // Without the tick nothing is written, and the window shows again at the next start.
    if (welcome.neverEver()) {
        U_PREFERENCES_GTHEPREFS.neverever = true;
        PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
    }
}

void TApplicationDelegate::processFolder(const FSRef& folder) { TMyDocument::processFolder(folder); }

void TApplicationDelegate::openFiles(const QStringList& paths)
{
    FileOpenReport report;
    openNamedFiles(paths, report, OtherFiles::PassedOver);
    report.present();
}

void TApplicationDelegate::someMenuAction()
{
    AlertRequest request;
    request.style = AlertStyle::Informational;
    request.headline = QStringLiteral("dis be da headline!");
    request.message = QStringLiteral("And dis be da much more betta message, mon!");
    AlertPresenter::current().present(request);
}

void TApplicationDelegate::showAboutWindow()
{
    TQorAbout about;
    about.runAbout();
}

void TApplicationDelegate::sendFeedbackToQor()
{
    COCOAGLUE_COSENDMAIL(feedbackRecipient(), LUMAVISTA_NAME_AND_VERSION " feedback",
                         "Dear qo/r, \r\r    here is some feedback for qo/r luma vista:");
}

void TApplicationDelegate::qorSoftware()
{
    // The setting is free text, so it is parsed strictly and its scheme checked before launch:
    // text without a scheme, or with one such as file, launches nothing. QUrl lower-cases the
    // scheme, so "HTTPS" passes too.
    const QUrl site(webSite(), QUrl::StrictMode);
    if (site.isValid() && (site.scheme() == QLatin1String("https") || site.scheme() == QLatin1String("http")))
        EASYFILE_LAUNCHURLFROMCFURL(site);
}

void TApplicationDelegate::showManual()
{
    EASYFILE_LAUNCHFILEFROMBUNDLE(QStringLiteral("manual"), QStringLiteral("pdf"), QString(), tellManualNotOpened);
}

void TApplicationDelegate::addMenuTo(QMenuBar* bar)
{
    QMenu* help = bar->addMenu(QObject::tr("&Help"));
    help->addAction(QObject::tr("&About qo/r luma vista"), this, &TApplicationDelegate::showAboutWindow);
    help->addAction(QObject::tr("qo/r luma vista &Manual"), this, &TApplicationDelegate::showManual);
    help->addSeparator();
    QAction* feedback =
        help->addAction(QObject::tr("Send &Feedback\u2026"), this, &TApplicationDelegate::sendFeedbackToQor);
    // Decided while the menu is built; a bar made earlier keeps its state when the setting
    // changes.
    feedback->setEnabled(!feedbackRecipient().empty());
    QAction* site = help->addAction(QObject::tr("qo/r &Web Site"), this, &TApplicationDelegate::qorSoftware);
    site->setEnabled(!webSite().isEmpty());
}

int UAPPDELEGATE_RUNCOCOAAPPLICATION(int argc, char* argv[])
{
    // Made before the QApplication so that the wait overlaps its construction: if that takes 600
    // ms, about 300 ms of the 900 are left when answered() is asked.
    SessionBusCheck sessionBus(sessionBusAddress(), kSessionBusDeadline);
    const std::unique_ptr<QApplication> application = NSApplicationCreate(argc, argv);
    // The names are set before the store is opened, because Qt derives the place of its default
    // settings file from them.
    QApplication::setOrganizationName(QStringLiteral("qor"));
    QApplication::setApplicationName(QStringLiteral("com.qor.lumavista"));
    QApplication::setApplicationDisplayName(QStringLiteral("qo/r luma vista"));
    // Before the first widget, whose accessibility bridge connects to the bus.
    if (!sessionBus.answered()) {
        qWarning("The session bus did not answer; going on without accessibility.");
        accessibilityWithoutSessionBus();
    }
    // Needs the QApplication, as it may show an alert, and must precede awakeFromNib, which would
    // otherwise read the record before an earlier version's settings have moved in.
    preferencesOpenStore();
    // 100-megapixel photos and 12000 x 12000 pages must open.
    QImageReader::setAllocationLimit(2048);
    imageMemorySetUp();
    TMyDocument::registerDocumentClass();

    // Declared after the QApplication and so destroyed before it, yet alive throughout exec() for
    // the menu commands and the queued call below.
    TApplicationDelegate delegate;
    delegate.applicationWillFinishLaunching();
    delegate.awakeFromNib();
    // Argument 0 is the program itself, so mid(1) keeps the files: two of them for "luma a.png
    // b.png". This follows awakeFromNib, whose untitled document the first picture can fill.
    delegate.openFiles(QApplication::arguments().mid(1));
    QApplication::setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());
    // A zero timer fires only once the main loop runs, so the modal welcome window does not hold
    // up the start before exec().
    QTimer::singleShot(0, &delegate, &TApplicationDelegate::applicationDidFinishLaunching);
    const int status = QApplication::exec();
    delegate.applicationWillTerminate();
    return status;
}
