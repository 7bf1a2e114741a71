/*
 * Hands album names and image files to the shared photo library code, with "album" as the kind of
 * collection.
 */
#include "export/COiPhotoIntegration.h"

#include "export/photoLibrary.h"

void COIPHOTOINTEGRATION_ENSUREIPHOTOHASALBUM(const QString& albumName)
{
    ensurePhotoLibraryCollection(albumName, QStringLiteral("album"));
}

void COIPHOTOINTEGRATION_IMPORTIMAGEINTOIPHOTOALBUM(const QString& path, const QString& albumName)
{
    importIntoPhotoLibraryCollection(path, albumName, QStringLiteral("album"));
}
