/*
 * Shows a frameless, application-modal window with a fixed version text; runAbout blocks in the
 * modal loop until a mouse press ends it with code 0.
 */
#include "document/UQorAbout.h"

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
        theVersion->setText(QStringLiteral("qo/r luma vista 2.1.2"));
    runModalForWindow();
}

void TQorAbout::mouseDown()
{
    stopModalWithCode(0);
}
