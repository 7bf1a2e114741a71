#include "export/UExportDialog.h"

#include "export/COApertureIntegration.h"
#include "export/CODesktopIntegration.h"
#include "export/COiPhotoIntegration.h"
#include "export/cocoasendmail.h"
#include "export/flickrUpload.h"
#include "toolkit/CocoaGlue.h"

// Each hand-off below needs its file: when none could be made, the writer's
// alert is the user's report and nothing else happens (no empty album entry,
// no message without its picture).

void TExportDialog::exportToiPhoto()
{
    const QString album = QStringLiteral("qo/r luma Exports");
    FSRef file;
    const QString path = exportToTempFolder(file);
    if (path.isNull())
        return;
    COIPHOTOINTEGRATION_ENSUREIPHOTOHASALBUM(album);
    COIPHOTOINTEGRATION_IMPORTIMAGEINTOIPHOTOALBUM(path, album);
}

void TExportDialog::exportToAperture()
{
    const QString project = QStringLiteral("qor luma Exports");
    FSRef file;
    const QString path = exportToTempFolder(file);
    if (path.isNull())
        return;
    COAPERTUREINTEGRATION_ENSUREAPERTUREHASPROJECT(project);
    COAPERTUREINTEGRATION_IMPORTIMAGEINTOAPERTUREPROJECT(path, project);
}

void TExportDialog::exportToDesktop()
{
    FSRef file;
    const QString path = ExportToDesktopImagesFolder(file);
    if (!path.isNull())
        CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(path);
}

void TExportDialog::exportToMail()
{
    FSRef file;
    const QString path = ExportToDesktopImagesFolder(file);
    if (path.isNull())
        return;
    sendmailviacocoa(QString(), QStringLiteral("A beautiful photo"), QStringLiteral("Enjoy:\r\r"), path, false);
    COCOAGLUE_COSWITCHTOPROCESS(QStringLiteral("Mail"));
}

void TExportDialog::exportToFlickr() { FLICKRUPLOAD_UPLOADTOFLICKR(theImage, theImageName); }
