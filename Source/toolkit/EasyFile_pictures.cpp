/*
 * Loads images from files, URLs and the bundle as CGImages, recorded pictures or reduced offscreen
 * worlds. File references are converted to an FSSpec for the QuickTime importer, which is opened,
 * asked once and closed. The URL route to a picture instead draws a CGImage into a white world and
 * records that. The scaled route builds on the picture readers.
 */
#include "toolkit/EasyFile_pictures.h"

#include "platform/foundation/CFBundle.h"
#include "platform/foundation/CFURL.h"
#include "platform/quicktime/ImageCompression.h"
#include "toolkit/CGglue.h"
#include "toolkit/EasyFile.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_files.h"
#include "toolkit/commonprocs_gworlds.h"

namespace {

const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// The world's pixels recorded as a picture of its rectangle.
PicHandle recordWorld(CGrafPtr world)
{
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    OpenCPicParams params;
    params.srcRect = world->portRect;
    const PicHandle picture = OpenCPicture(params);
    const BitMap pixels = GetPortBitMapForCopyBits(world);
    CopyBits(pixels, pixels, world->portRect, world->portRect, srcCopy, nullptr);
    ClosePicture();
    SetGWorld(savedPort, savedDevice);
    return picture;
}

} // namespace

CGImageRef EASYFILE_GETCGIMAGEFROMFSSUSINGCG(const FSSpec& file, SInt32& orientation)
{
    FSRef ref;
    COMMONPROCS_FSSPEC2FSREF(file, ref);
    return EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(ref, orientation);
}

CGImageRef EASYFILE_GETCGIMAGEFROMFSS(const FSSpec& file)
{
    GraphicsImportComponent importer;
    if (GetGraphicsImporterForFile(file, &importer) != noErr)
        return nullptr;
    CGImageRef image;
    GraphicsImportCreateCGImage(importer.get(), &image, 1);
    // An importer that was opened must be closed again, whether or not it produced an image.
    CloseComponent(importer);
    return image;
}

PicHandle EASYFILE_READPICTUREFROMFSS(const FSSpec& file, QString& name)
{
    // Set before anything can fail, so the caller has the file's name even when the picture is
    // null.
    name = file.name;
    GraphicsImportComponent importer;
    if (GetGraphicsImporterForFile(file, &importer) != noErr)
        return nullptr;
    PicHandle picture;
    GraphicsImportGetAsPicture(importer.get(), &picture);
    CloseComponent(importer);
    return picture;
}

PicHandle EASYFILE_READPICTUREFROMFSREFUSINGQT(const FSRef& file, QString& name)
{
    // The importer is opened by FSSpec, so the reference is converted first, and the name handed
    // back is the spec's.
    FSSpec spec;
    COMMONPROCS_FSREF2FSSPEC(file, spec);
    return EASYFILE_READPICTUREFROMFSS(spec, name);
}

PicHandle EASYFILE_READPICTUREFROMFSREF(const FSRef& file, QString& name)
{
    return EASYFILE_READPICTUREFROMFSREFUSINGQT(file, name);
}

PicHandle EASYFILE_GETPICTFROMURLUSINGCG(const QUrl& url, SInt32& orientation)
{
    const CGImageRef image = EASYFILE_GETCGIMAGEFROMURLUSINGCG(url, orientation);
    if (!image)
        return nullptr;
    const Rect bounds = CGGLUE_GETIMAGERECT(image);
    const GWorldPtr world = COMMONPROCS_ALLOCATERECTGWORLD(bounds);
    if (!world)
        return nullptr;
    // The white ground shows wherever the image is transparent; without it, those places would
    // keep whatever the new world held.
    COMMONPROCS_CLEARGW(world.get(), kWhite);
    CGGLUE_DRAWCGIMAGEINQDRECT(world.get(), image, bounds, 0, true);
    return recordWorld(world.get());
}

GWorldPtr EASYFILE_GETSCALEDGWIMAGEFROMFSREF(const FSRef& file, SInt16 horizontalDivisor, SInt16 verticalDivisor)
{
    // Keeps zero and negative divisors out of the divisions below.
    if (horizontalDivisor < 1 || verticalDivisor < 1)
        return nullptr;
    QString name;
    const PicHandle picture = EASYFILE_READPICTUREFROMFSREF(file, name);
    if (!picture)
        return nullptr;
    Rect frame = COMMONPROCS_GETPICTUREFRAME(picture);
    // A frame need not start at 0; after the shift, right and bottom are its width and height. A
    // frame from 10 to 213 becomes 0 to 203, and a divisor of 4 gives 50, the remainder being
    // dropped.
    OffsetRect(frame, -frame.left, -frame.top);
    const int width = frame.right / horizontalDivisor, height = frame.bottom / verticalDivisor;
    // A picture smaller than its divisors has nothing to show; no world is
    // asked for, so the allocation check below cannot end the process over it.
    if (width < 1 || height < 1)
        return nullptr;
    GWorldPtr world = COMMONPROCS_ALLOCATEGWORLD(SInt16(width), SInt16(height));
    COMMONPROCS_ASSERT(world.get(), "Cannot allocate new GWorld in GetScaledGWImageFromFSRef");
    COMMONPROCS_CLEARGW(world.get(), kWhite);
    // Drawing into the smaller portRect is what scales the picture.
    COMMONPROCS_DRAWPICTUREINGW(world.get(), picture, world->portRect);
    return world;
}

PicHandle EASYFILE_LOADPICTUREFROMBUNDLE(const QString& name, const QString& extension)
{
    FSRef file;
    if (!CFURLGetFSRef(CFBundleCopyResourceURL(name, extension, QString()), &file))
        return nullptr;
    // The reader requires a place for the name, which is not used here.
    QString pictureName;
    return EASYFILE_READPICTUREFROMFSREF(file, pictureName);
}
