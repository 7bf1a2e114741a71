#pragma once
// The about window: borderless, showing the version line; a click anywhere in it
// closes it.

#include "platform/appkit/NSWindowController.h"

class QLabel;

class TQorAbout : public NSWindowController {
public:
    TQorAbout();
    // Runs application-modal until a click in the window.
    void runAbout();

    QLabel* theVersion = nullptr;

protected:
    void mouseDown() override;
};
