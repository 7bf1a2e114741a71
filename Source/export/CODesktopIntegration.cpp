/*
 * Asks the platform to make a file the desktop picture and shows an alert for any answer other
 * than Done or Cancelled.
 */
#include "export/CODesktopIntegration.h"

#include "platform/services/DesktopPicture.h"
#include "toolkit/CocoaGlue.h"

void CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(const QString& path)
{
    if (path.isEmpty())
        return;
    const WallpaperPortal::Answer answer = SetDesktopPicture(path);
    if (answer == WallpaperPortal::Answer::Done || answer == WallpaperPortal::Answer::Cancelled)
        return;
    const QString reason =
        answer == WallpaperPortal::Answer::NoAnswer ? QStringLiteral(" Your desktop did not answer.") : QString();
    // One arg call fills both places at once, so a path that itself contains %2 is not substituted
    // again.
    COCOAGLUE_CONOTIFYWITHHEADLINE(
        QStringLiteral("Unable to set desktop picture"),
        QStringLiteral("I was unable to make \"%1\" the picture of your desktop.%2 You can choose it in your "
                       "desktop's settings instead.")
            .arg(path, reason));
}
