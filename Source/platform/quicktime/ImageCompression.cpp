/*
 * Opens a file as an image source and hands out its first image, either as it is or wrapped in a
 * picture. The importer has to be made first; the picture call then gets its pixels through the
 * image call and passes on its error.
 */
#include "platform/quicktime/ImageCompression.h"

#include "platform/foundation/CFURL.h"
#include "platform/imageio/CGImageSource.h"

struct GraphicsImporter {
    CGImageSourceRef source;
};

// Defined where GraphicsImporter is complete, so that users of the header can own one without
// seeing its fields.
void GraphicsImporterDeleter::operator()(GraphicsImporter* importer) const { delete importer; }

OSErr GetGraphicsImporterForFile(const FSSpec& file, GraphicsImportComponent* importer)
{
    if (!importer)
        return paramErr;
    // Emptied before anything can fail, so an error never leaves the caller holding an earlier
    // importer.
    importer->reset();
    FSRef ref;
    if (FSpMakeFSRef(file, &ref) != noErr)
        return cantFindHandler;
    CGImageSourceRef source = CGImageSourceCreateWithURL(CFURLCreateFromFSRef(ref));
    if (CGImageSourceGetCount(source) < 1)
        return cantFindHandler;
    importer->reset(new GraphicsImporter{std::move(source)});
    return noErr;
}

ComponentResult GraphicsImportCreateCGImage(const GraphicsImporter* importer, CGImageRef* image, UInt32)
{
    if (!importer || !image)
        return paramErr;
    *image = CGImageSourceCreateImageAtIndex(importer->source, 0);
    return *image ? noErr : codecErr;
}

ComponentResult GraphicsImportGetAsPicture(const GraphicsImporter* importer, PicHandle* picture)
{
    if (!importer || !picture)
        return paramErr;
    // The earlier picture is let go first; on any error below the caller's handle stays null.
    picture->reset();
    CGImageRef image;
    if (const ComponentResult err = GraphicsImportCreateCGImage(importer, &image, 0); err != noErr)
        return err;
    const QImage& pixels = image->qimage();
    // A picture's frame is a 16-bit rectangle.
    if (pixels.width() > 32767 || pixels.height() > 32767)
        return codecErr;
    Rect frame;
    SetRect(frame, 0, 0, pixels.width(), pixels.height());
    *picture = std::make_shared<const Picture>(Picture{pixels, frame});
    return noErr;
}

void CloseComponent(GraphicsImportComponent& importer) { importer.reset(); }
