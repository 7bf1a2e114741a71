/*
 * Forwards to the shared image-extension code, which treats bare names and whole paths in separate
 * functions, so callers pick the one that fits their string.
 */
#include "export/COwriteGraphics.h"

#include "platform/imageio/ImageFileExtensions.h"

QString WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(const QString& name)
{
    return imageFileNameWithoutExtensions(name);
}

QString WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMCFPATH(const QString& path)
{
    return imageFilePathWithoutExtensions(path);
}

QString WRITEGRAPHICS_IDENTIFYGRAHICEXTENSION(const QString& name) { return imageFileTypeOfExtension(name); }
