/*
 * Hands project names and image files to the shared photo library code, with "project" as the kind
 * of collection.
 */
#include "export/COApertureIntegration.h"

#include "export/photoLibrary.h"

void COAPERTUREINTEGRATION_ENSUREAPERTUREHASPROJECT(const QString& projectName)
{
    ensurePhotoLibraryCollection(projectName, QStringLiteral("project"));
}

void COAPERTUREINTEGRATION_IMPORTIMAGEINTOAPERTUREPROJECT(const QString& path, const QString& projectName)
{
    importIntoPhotoLibraryCollection(path, projectName, QStringLiteral("project"));
}
