#pragma once
// The licence-agreement window. Its Continue button works only while the
// agreement box is ticked; Decline and the close control refuse.

#include "platform/appkit/NSWindowController.h"

class QAbstractButton;
class QTextBrowser;

class TQorEULA : public NSWindowController {
public:
    // Loads the window and the agreement text of the resources.
    TQorEULA();
    // True when the user ticked the box and confirmed.
    bool runEULA();
    // Confirms, when the box is ticked.
    void iAmDone();
    void iDecline();

    QTextBrowser* theEULA = nullptr;
    QAbstractButton* theAgree = nullptr;
    bool iAgree = false;

protected:
    void windowWillClose() override;

private:
    QAbstractButton* confirm_ = nullptr;
};
