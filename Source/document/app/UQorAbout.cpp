/*
 * Shows the program's name and version in a frameless, application-modal window; the text is set
 * at each run, and skipped when the window or its label is missing.
 */
#include "document/app/UQorAbout.h"

#include "LumaVersion.h"

#include <QLabel>

TQorAbout::TQorAbout() : NSWindowController(QStringLiteral("qorAbout"))
{
    if (!isWindowLoaded())
        return;
    window()->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window()->setWindowModality(Qt::ApplicationModal);
    theVersion = outlet<QLabel>("theVersion");
}

void TQorAbout::runAbout()
{
    if (theVersion)
        theVersion->setText(QStringLiteral(LUMAVISTA_NAME_AND_VERSION));
    runModalForWindow();
}

void TQorAbout::mouseDown() { stopModalWithCode(0); }
