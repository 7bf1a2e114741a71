/*
 * Shows the welcome page in a modal window and keeps the user's choice about seeing it again.
 * runWelcome clears the choice, loads the page and blocks until iAmDone ends the loop. The button,
 * the Escape and Close keys and the close control all lead to iAmDone.
 */
#include "document/app/UQorWelcome.h"

#include "platform/appkit/NSApplication.h"
#include "toolkit/EasyFile_files.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QShortcut>
#include <QTextBrowser>

TQorWelcome::TQorWelcome() : NSWindowController(QStringLiteral("qorWelcome"))
{
    theWebView = outlet<QTextBrowser>("theWebView");
    if (theWebView) {
        // The browser then only reports a clicked link, and openLink decides where it goes.
        theWebView->setOpenLinks(false);
        connect(theWebView, &QTextBrowser::anchorClicked, this, &TQorWelcome::openLink);
    }
    if (auto* box = outlet<QCheckBox>("neverEver")) {
        connect(box, &QCheckBox::toggled, this, &TQorWelcome::setNeverEver);
        connect(this, &TQorWelcome::neverEverChanged, box, &QCheckBox::setChecked);
    }
    if (auto* done = outlet<QAbstractButton>("done"))
        connect(done, &QAbstractButton::clicked, this, &TQorWelcome::iAmDone);
    addKeys();
}

// The window is modal, so the document window's Close and Quit cannot be reached while it shows.
void TQorWelcome::addKeys()
{
    if (!isWindowLoaded())
        return;
    // The window is the parent of each shortcut, so it owns and deletes them.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), window()), &QShortcut::activated, this, &TQorWelcome::iAmDone);
    connect(new QShortcut(QKeySequence::Close, window()), &QShortcut::activated, this, &TQorWelcome::iAmDone);
    connect(new QShortcut(QKeySequence::Quit, window()), &QShortcut::activated, this, [] { NSApplicationTerminate(); });
}

void TQorWelcome::setNeverEver(bool value)
{
    // An unchanged value sends no signal, so the box and the property, which set each other, come
    // to rest after one round.
    if (value == neverEver_)
        return;
    neverEver_ = value;
    emit neverEverChanged(value);
}

void TQorWelcome::runWelcome()
{
    setProperty("neverEver", false);
    const QUrl page = EASYFILE_GETURLFORFILEINBUNDLE(QStringLiteral("Welcomescreen_luma"), QStringLiteral("html"),
                                                     QStringLiteral("indexlumavista"));
    if (theWebView && !page.isEmpty())
        theWebView->setSource(page);
    makeKeyAndOrderFront();
    runModalForWindow();
    close();
}

void TQorWelcome::iAmDone()
{
    if (theWebView) {
        theWebView->clearHistory();
        theWebView->clear();
    }
    stopModalWithCode(0);
}

void TQorWelcome::windowWillClose() { iAmDone(); }

// Pages of the resources stay in the window; everything else goes to the
// user's browser or mail program.
void TQorWelcome::openLink(const QUrl& url)
{
    // Resolved against the shown page, so a relative link such as "more.html" on a page of the
    // resources gets the qrc scheme and stays in the window. theWebView needs no test: this slot
    // is connected only to its signal.
    const QUrl target = theWebView->source().resolved(url);
    if (target.scheme() == QLatin1String("qrc"))
        theWebView->setSource(target);
    else
        EASYFILE_LAUNCHURLFROMCFURL(target);
}
