#pragma once
// The application delegate: the start-up sequence, the agreement and welcome
// windows, files handed over on the command line, and the application's menu
// commands (about, feedback mail, web site, manual).
//
// Settings: "mail/feedbackRecipient" (the feedback address) and
// "application/webSite" (the maker's web site); the commands that need them
// are disabled while they are not set.

#include "platform/carbon/Files.h"

#include <QObject>
#include <QStringList>

class QMenuBar;

inline constexpr const char* kWebSiteKey = "application/webSite";

class TApplicationDelegate : public QObject {
public:
    void applicationWillFinishLaunching() {}
    // The welcome window, unless the user turned it off.
    void applicationDidFinishLaunching();
    // The last document window closing quits the application.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    void applicationWillTerminate() {}
    // Preferences, default texts, built-in images, materials, the agreement on a
    // first run (declining ends the process), then an untitled document when
    // none is open, transient until touched (NSDocument::isTransient).
    void awakeFromNib();
    // One new document per picture in the folder and its subfolders.
    static void processFolder(const FSRef& folder);
    // Pictures, folders and documents of the own type, in order, as
    // openNamedFiles takes them: the first picture goes into the untitled
    // document made at the start while it is untouched. Paths that name
    // nothing usable are skipped; files named like a picture or a document
    // that do not open are told in one alert with their reasons.
    void openFiles(const QStringList& paths);

    void someMenuAction();
    void showAboutWindow();
    void sendFeedbackToQor();
    void qorSoftware();
    void showManual();

    // The application's menu on a window's menu bar.
    void addMenuTo(QMenuBar* bar);
};

// Runs the application: the delegate's start-up, the files named on the
// command line, the main loop. Answers the exit status.
int UAPPDELEGATE_RUNCOCOAAPPLICATION(int argc, char* argv[]);
