#pragma once
// Writing images to files, and the list of image-file extensions.

#include "platform/carbon/Files.h"
#include "platform/quartz/CGImage.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

// ---- Image-file extensions -----------------------------------------------------
// Callers of the list in platform/imageio/ImageFileExtensions.h, which says how
// names lose their extensions.

QString WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(const QString& name);
QString WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMCFPATH(const QString& path);
QString WRITEGRAPHICS_IDENTIFYGRAHICEXTENSION(const QString& name);

// ---- Writing an image file -----------------------------------------------------
// Both writers encode and write on a worker while the windows keep painting
// (platform/appkit/KeepWindowsPainted.h); their alerts follow on the main thread.

// The text of a target the export may not write, misspelling included, with
// the system's reason (none when empty) after it.
QString unwritableTargetText(const QString& reason);

// Writes the image at the file URL in the format of the type identifier
// (platform/imageio/UTCoreTypes.h) with the caller's property dictionary (empty
// for none; never changed), the two resolutions (vertical first) and, when
// alpha is set, an alpha channel. The file is replaced only when the write is
// complete. A URL that fails the write test gives "Unable to export", a failed
// write "Unable to Finish Image"; both answer false and leave any old file as
// it was. No URL or no image answers false without an alert.
bool COWRITEGRAPHICS_WRITEIMAGETOFILE(const CGImageRef& image, const QVariantMap& properties, const QString& type,
                                      bool alpha, float verticalResolution, float horizontalResolution,
                                      const QUrl& url);
// The same into a file the caller has made and opened (platform/carbon/Files.h),
// written from its start; the caller closes it. A failed encoding gives "Unable
// to Finish Image", a failed write "Unable to export"; both answer false. No
// image answers false without an alert.
bool COWRITEGRAPHICS_WRITEIMAGETOFORK(const CGImageRef& image, const QVariantMap& properties, const QString& type,
                                      bool alpha, float verticalResolution, float horizontalResolution,
                                      FSIORefNum fork);
