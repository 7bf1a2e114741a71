/*
 * Shows the confirmation that follows the browser sign-in, with the show function and the event
 * handler sharing the item hit through a variable of this file.
 */
#include "export/wait4flickrDLOG.h"

#include "export/flickrDialog.h"

namespace {
WindowPtr gWindow;
SInt16 gItemHit = -1;
} // namespace

bool WAIT4FLICKRDLOG_WAIT4FLICKRDIALOG()
{
    return showFlickrConfirmDialog(gWindow, gItemHit, QStringLiteral("wait4flickrauth"),
                                   "Unable to open wait for flicker window", WAIT4FLICKRDLOG_WAITDIALOGHANDLER);
}

OSStatus WAIT4FLICKRDLOG_WAITDIALOGHANDLER(EventRef event, void* userData)
{
    return handleFlickrConfirmCommand(event, static_cast<WindowRef>(userData), gItemHit);
}
