#include "export/CODesktopIntegration.h"

#include "platform/services/DesktopPicture.h"
#include "toolkit/CocoaGlue.h"

void CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(const QString& path)
{
    if (path.isEmpty() || SetDesktopPicture(path) != WallpaperPortal::Answer::Failed)
        return;
    COCOAGLUE_CONOTIFYWITHHEADLINE(
        QStringLiteral("Unable to set desktop picture"),
        QStringLiteral("I was unable to make \"%1\" the picture of your desktop. You can choose it in your "
                       "desktop's settings instead.")
            .arg(path));
}
