#pragma once
// The welcome window: the welcome page of the resources with the choice not to
// show the window again. Links on the page open in the user's browser. Escape
// and the Close keys end it as its Start button does; the Quit keys quit the
// program.

#include "platform/appkit/NSWindowController.h"

class QTextBrowser;

class TQorWelcome : public NSWindowController {
    Q_OBJECT
    Q_PROPERTY(bool neverEver READ neverEver WRITE setNeverEver NOTIFY neverEverChanged)
public:
    TQorWelcome();
    // Opens with the choice cleared; the caller reads neverEver() afterwards.
    void runWelcome();
    // Blanks the page and ends the window's modal loop.
    void iAmDone();

    bool neverEver() const { return neverEver_; }
    void setNeverEver(bool value);

    QTextBrowser* theWebView = nullptr;

signals:
    void neverEverChanged(bool value);

protected:
    void windowWillClose() override;

private:
    void addKeys();
    void openLink(const QUrl& url);
    bool neverEver_ = false;
};
