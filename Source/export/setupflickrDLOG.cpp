/*
 * Shows the confirmation that precedes the browser sign-in, with the show function and the event
 * handler sharing the item hit through a variable of this file.
 */
#include "export/setupflickrDLOG.h"

#include "export/flickrDialog.h"

namespace {
WindowPtr gWindow;
SInt16 gItemHit = -1;
} // namespace

bool SETUPFLICKRDLOG_SHOWSETUPFLICKRDIALOG()
{
    return showFlickrConfirmDialog(gWindow, gItemHit, QStringLiteral("setupflickr"),
                                   "Unable to open set up flicker window", SETUPFLICKRDLOG_SETUPDIALOGHANDLER);
}

OSStatus SETUPFLICKRDLOG_SETUPDIALOGHANDLER(EventRef event, void* userData)
{
    return handleFlickrConfirmCommand(event, static_cast<WindowRef>(userData), gItemHit);
}
