/*
 * Asks the user to accept the licence and answers with a bool. The constructor wires the buttons
 * and fills in the text; runEULA then blocks in a modal loop, which iAmDone ends with kAgreed and
 * iDecline with kDeclined.
 */
#include "document/app/UQorEULA.h"

#include "platform/appkit/NSAttributedString.h"
#include "toolkit/COCommonprocs.h"

#include <QAbstractButton>
#include <QTextBrowser>

namespace {

constexpr int kAgreed = 1;
constexpr int kDeclined = 0;

} // namespace

TQorEULA::TQorEULA() : NSWindowController(QStringLiteral("qorEULA"))
{
    if (!isWindowLoaded())
        return;
    theEULA = outlet<QTextBrowser>("theEULA");
    theAgree = outlet<QAbstractButton>("theAgree");
    confirm_ = outlet<QAbstractButton>("confirm");
    if (theAgree && confirm_) {
        // toggled comes only with a change, so the button's first state is copied from the box
        // here.
        confirm_->setEnabled(theAgree->isChecked());
        connect(theAgree, &QAbstractButton::toggled, confirm_, &QAbstractButton::setEnabled);
        connect(confirm_, &QAbstractButton::clicked, this, &TQorEULA::iAmDone);
    }
    if (auto* decline = outlet<QAbstractButton>("decline"))
        connect(decline, &QAbstractButton::clicked, this, &TQorEULA::iDecline);
    const auto text = NSAttributedString::initWithPath(
        COCOMMONPROCS_PATHTOFILEINBUNDLE(QStringLiteral("EULA"), QStringLiteral("html")));
    if (theEULA && text)
        theEULA->setHtml(text->html());
}

bool TQorEULA::runEULA()
{
    makeKeyAndOrderFront();
    const int answer = runModalForWindow();
    // The answer is already held, so a decline raised by windowWillClose during close() would not
    // change it.
    close();
    return answer == kAgreed;
}

void TQorEULA::iAmDone()
{
    if (theAgree && theAgree->isChecked())
        stopModalWithCode(kAgreed);
}

void TQorEULA::iDecline() { stopModalWithCode(kDeclined); }

void TQorEULA::windowWillClose() { iDecline(); }
