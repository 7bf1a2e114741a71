/*
 * Writes images to disk in one of ten formats, either to a given URL or to a file the user picks.
 * The entry points look up a row of the format table by its four-character code, and offscreen
 * worlds are first turned into images. Everything then passes through write(), which settles the
 * destination, checks that it can be written and encodes the image. Overwriting an existing file
 * works out the format from that file and continues along the same path. The table is the only
 * shared data and does not change, so the calls need no particular order.
 */
#include "export/writegraphics.h"

#include "export/COwriteGraphics.h"
#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/foundation/CFURL.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/UTCoreTypes.h"
#include "platform/imageio/UTType.h"
#include "toolkit/CGglue.h"
#include "toolkit/EasyFile.h"
#include "toolkit/EasyFile_files.h"
#include "toolkit/EasyFile_navigation.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_files.h"

#include <array>
#include <optional>

namespace {

// The older writers by format code, with their own put-file names and texts;
// whether a format is written at all is the table of formats' business
// (platform/imageio/ImageFileFormats.h).
struct Writer {
    // The four-character key by which callers choose the row. Shorter names are padded with a
    // space, which is part of the code: "PNG " and "PDF ".
    UInt32 formatCode;
    // The file type given to the save dialog. It can differ from the format code: PNG uses "PNGf"
    // and PSD uses "8BIM".
    OSType putFileType;
    const char* extension;
    QString typeIdentifier;
    // The opening text of the alert when encoding or writing fails; write() appends the reason the
    // image destination gives.
    const char* failure;
};

// The table is built on the first call and lives until the program ends, so the pointers writerFor
// hands out stay valid. The size must match the rows: one row fewer under the same 10 would leave
// an empty entry with format code 0.
const std::array<Writer, 10>& writers()
{
    static const std::array<Writer, 10> table{{
        {FOUR_CHAR_CODE("PNG "), FOUR_CHAR_CODE("PNGf"), "png", kUTTypePNG,
         "Unable to export to PNG: Unable to finalize image prior to writing. Out of memory."},
        {FOUR_CHAR_CODE("JPEG"), FOUR_CHAR_CODE("JPEG"), "jpg", kUTTypeJPEG,
         "Unable to export to JPG: Unable to finalize image prior to writing. Illegal Size. Please choose a "
         "different file format"},
        {FOUR_CHAR_CODE("TIFF"), FOUR_CHAR_CODE("TIFF"), "tif", kUTTypeTIFF,
         "Unable to export to TIFF: Unable to finalize image prior to writing. Out of memory."},
        {FOUR_CHAR_CODE("BMP "), FOUR_CHAR_CODE("BMP "), "BMP", kUTTypeBMP,
         "Unable to export to Windows (shudder) BMP: Unable to finalize image prior to writing -- Illegal Size. "
         "This is an ugly format anyway. Please choose a different file format"},
        {FOUR_CHAR_CODE("PICT"), FOUR_CHAR_CODE("PICT"), "pct", kUTTypePICT,
         "Unable to export to Mac PICT: Unable to finalize image prior to writing. Illegal Size. In any event, "
         "images of this size are not compatible with old Macs. Please choose a different file format"},
        {FOUR_CHAR_CODE("PSD "), FOUR_CHAR_CODE("8BIM"), "psd", kUTTypePhotoshop,
         "Unable to export to PSD: Unable to finalize image prior to writing. Out of memory."},
        {FOUR_CHAR_CODE("JP2K"), FOUR_CHAR_CODE("JP2K"), "jp2", kUTTypeJPEG2000,
         "Unable to export to JPEG 2000: Unable to finalize image prior to writing. Out of memory."},
        {FOUR_CHAR_CODE("PDF "), FOUR_CHAR_CODE("PDFf"), "pdf", kUTTypePDF,
         "Unable to export to PDF: Unable to finalize image prior to writing. Out of memory."},
        {FOUR_CHAR_CODE("GIF "), FOUR_CHAR_CODE("GIFf"), "gif", kUTTypeGIF,
         "Unable to export to GIF: Unable to finalize image prior to writing. Out of memory."},
        {FOUR_CHAR_CODE("CR2 "), FOUR_CHAR_CODE("cr2f"), "CR2", QStringLiteral("com.canon.cr2-raw-image"),
         "Unable to export to CR2: Unable to finalize image prior to writing. Out of memory."},
    }};
    return table;
}

// The result points into the table and must not be deleted. It is null for an unknown code, which
// callers have to test unless the code is known to be in the table.
const Writer* writerFor(UInt32 formatCode)
{
    for (const Writer& writer : writers())
        if (writer.formatCode == formatCode)
            return &writer;
    return nullptr;
}

constexpr OSType kCreator = FOUR_CHAR_CODE("qorx");

void abortedWriting()
{
    COMMONPROCS_NOTIFYWITHHEADLINE("Aborted Writing To File",
                                   "I have aborted writing to disk because of an error that occured during image "
                                   "creation. Please try again");
}

// The URL given, or the one of the file the user picks; none when cancelled.
std::optional<QUrl> destinationFor(const Writer& writer, const QString& name, const QUrl& url)
{
    // A given URL skips the save dialog, and the suggested name is then not used at all; that is
    // why the overwriting path can pass any text as the name.
    if (!url.isEmpty())
        return url;
    FSRef file, folder;
    QString fileName;
    bool replacing = false;
    if (!EASYFILE_PEASYNAVPUTFILE(QStringLiteral("Export as:"), name, QString::fromLatin1(writer.extension),
                                  writer.putFileType, kCreator, file, folder, fileName, replacing))
        return std::nullopt;
    return COMMONPROCS_FSREF2CFURL(file);
}

// Everything that can fail cheaply comes before the encoding: the choice of file, the presence of
// an image and the right to write there. Cancelling the dialog returns false without an alert,
// because the user already knows; the other failures each show one.
bool write(const Writer& writer, const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
           float secondResolution, const QUrl& given)
{
    const std::optional<QUrl> chosen = destinationFor(writer, name, given);
    if (!chosen)
        return false;
    const QUrl& url = *chosen;
    if (!image) {
        abortedWriting();
        return false;
    }
    // Testing the target before the destination is created lets the alert name the actual reason,
    // and spares the user the wait for an encoding whose result could not be stored.
    if (QString reason; !EASYFILE_CANCREATEORWRITETOURL(url, &reason)) {
        COMMONPROCS_NOTIFYWITHHEADLINE(QStringLiteral("Unable to export"), unwritableTargetText(reason));
        return false;
    }
    // The count of 1 announces a single image, which matches the one image added below.
    const CGImageDestinationRef destination = CGImageDestinationCreateWithURL(url, writer.typeIdentifier, 1);
    // The first resolution is the vertical one and the second the horizontal one: 300 and 72 give
    // 300 dpi in height and 72 dpi in width. Callers have to keep that order.
    CGImageDestinationAddImage(destination, image,
                               {{kCGImagePropertyDPIHeight, firstResolution},
                                {kCGImagePropertyDPIWidth, secondResolution},
                                {kCGImagePropertyHasAlpha, alpha}});
    // A large image takes seconds to encode and write.
    if (keepingWindowsPainted([&] { return CGImageDestinationFinalize(destination); }))
        return true;
    // The format's own text comes first, followed by whatever reason the destination recorded, so
    // the user learns more than the general message says.
    COMMONPROCS_NOTIFY(
        appendingReason(QString::fromLatin1(writer.failure), CGImageDestinationGetFailure(destination).reason));
    return false;
}

// Turns the world into an image and passes it to write(). A missing world returns false without an
// alert, whereas a world that cannot be converted shows the aborted-writing alert.
bool writeWorld(const Writer& writer, CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                float secondResolution, const QUrl& url)
{
    if (!world)
        return false;
    // For GIF the conversion that keeps alpha is used even when the caller asks for none; for the
    // other formats the caller's choice decides.
    const bool withAlpha = alpha || writer.formatCode == FOUR_CHAR_CODE("GIF ");
    const CGImageRef image = withAlpha ? CGGLUE_GWORLD2CGIMAGE(world) : CGGLUE_GWORLD2CGIMAGENOALPHA(world);
    // Testing here, before write(), means that the user is not asked for a file name when there is
    // no image to store.
    if (!image) {
        abortedWriting();
        return false;
    }
    return write(writer, image, name, alpha, firstResolution, secondResolution, url);
}

// Camera-raw files are tested first: most are TIFF inside and would otherwise
// be overwritten with TIFF data.
const Writer* overwriterFor(const FSRef& file, const QUrl& url)
{
    // Some formats are read whole for their type.
    const QString sniffed =
        keepingWindowsPainted([&] { return CGImageSourceGetType(CGImageSourceCreateWithURL(url)); });
    // One sign of a raw file is enough to refuse it, whether it comes from the file or from its
    // contents. The null result makes the caller show its alert and leave the file as it is.
    if (EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypeRawImage) || UTTypeConformsTo(sniffed, kUTTypeRawImage))
        return nullptr;
    // The first matching entry decides. CR2 has a writer but is absent here, as raw files have
    // already been refused. The contents are compared first, so a JPEG saved as "photo.png" is
    // rewritten with JPEG data and not as PNG.
    const struct {
        QString type;
        UInt32 formatCode;
    } order[] = {
        {kUTTypePNG, FOUR_CHAR_CODE("PNG ")},      {kUTTypeJPEG, FOUR_CHAR_CODE("JPEG")},
        {kUTTypeTIFF, FOUR_CHAR_CODE("TIFF")},     {kUTTypeBMP, FOUR_CHAR_CODE("BMP ")},
        {kUTTypePICT, FOUR_CHAR_CODE("PICT")},     {kUTTypePhotoshop, FOUR_CHAR_CODE("PSD ")},
        {kUTTypeJPEG2000, FOUR_CHAR_CODE("JP2K")}, {kUTTypePDF, FOUR_CHAR_CODE("PDF ")},
        {kUTTypeGIF, FOUR_CHAR_CODE("GIF ")},
    };
    // What the contents say counts before the name.
    for (const auto& entry : order)
        if (UTTypeConformsTo(sniffed, entry.type))
            return writerFor(entry.formatCode);
    // The file's declared type is asked only when the contents matched none of the nine entries,
    // for example because no type could be read from them.
    for (const auto& entry : order)
        if (EASYFILE_FILECONFORMSTOCFSTRING(file, entry.type))
            return writerFor(entry.formatCode);
    return nullptr;
}

} // namespace

// Replaces the contents of an existing file in the format it already has. The image is written
// without alpha and at 72 dpi both ways, so the file's earlier resolution is not carried over.
// True comes back only when the new data was written.
bool WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(const QUrl& url, const CGImageRef& image)
{
    // An empty URL must be stopped here: further down it would count as "no destination given" and
    // bring up the save dialog.
    if (url.isEmpty() || !image)
        return false;
    FSRef file;
    // Overwriting needs a file that can still be found; one moved or deleted since the URL was
    // taken gets this alert, and nothing is written.
    if (!CFURLGetFSRef(url, &file)) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Lost file", Str255("I seem to have lost the file ")
                                                        + COMMONPROCS_CF2PSTRING(COMMONPROCS_URL2STR255(url))
                                                        + ". Writing aborted.");
        return false;
    }
    const Writer* writer = overwriterFor(file, url);
    // Both a refused raw file and a type outside the list arrive here as null.
    if (!writer) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to Resolve Image Type",
                                       "I was unable to resolve the image type one that I support. I cannot "
                                       "overwrite this file. Please try a standard export");
        return false;
    }
    // The writer's own result, so that a failed write changes nothing for the caller.
    return WRITEGRAPHICS_SAVEIMAGETOFILE(image, QStringLiteral("ignored"), writer->formatCode, false, 72.0f, 72.0f,
                                         url);
}

// Saves an image in the format named by its code. The image extension is taken off the name
// because the save dialog receives the format's own extension separately; "sunset.png" exported as
// JPEG is thus offered as "sunset" with "jpg".
bool WRITEGRAPHICS_SAVEIMAGETOFILE(const CGImageRef& image, const QString& name, UInt32 formatCode, bool alpha,
                                   float firstResolution, float secondResolution, const QUrl& url)
{
    // An unknown format code gives null, and the && below then returns false without an alert and
    // without touching the pointer.
    const Writer* writer = writerFor(formatCode);
    return writer
           && write(*writer, image, WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(name), alpha, firstResolution,
                    secondResolution, url);
}

// The same for an offscreen world, which writeWorld converts before the common path begins. A null
// world or an unknown format code returns false without an alert.
bool WRITEGRAPHICS_SAVEGWTOFILE(CGrafPtr world, const QString& name, UInt32 formatCode, bool alpha,
                                float firstResolution, float secondResolution, const QUrl& url)
{
    const Writer* writer = writerFor(formatCode);
    return writer
           && writeWorld(*writer, world, WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(name), alpha, firstResolution,
                         secondResolution, url);
}

// Each use defines two functions for one format, one taking an image and one taking a world. The
// result of writerFor is used without a null test, so the code given must be a row of writers().
// The name is passed on as it is, without the removal of the extension that the functions taking a
// format code perform.
#define WRITEGRAPHICS_WRITER_PAIR(suffix, code)                                                                        \
    bool WRITEGRAPHICS_SAVEIMAGEAS##suffix(const CGImageRef& image, const QString& name, bool alpha, float first,      \
                                           float second, const QUrl& url)                                              \
    {                                                                                                                  \
        return write(*writerFor(FOUR_CHAR_CODE(code)), image, name, alpha, first, second, url);                        \
    }                                                                                                                  \
    bool WRITEGRAPHICS_SAVEGWAS##suffix(CGrafPtr world, const QString& name, bool alpha, float first, float second,    \
                                        const QUrl& url)                                                               \
    {                                                                                                                  \
        return writeWorld(*writerFor(FOUR_CHAR_CODE(code)), world, name, alpha, first, second, url);                   \
    }

// These ten uses cover the ten rows of the table. The suffix only forms the function names and may
// differ from the code, as with JPG for "JPEG" and J2K for "JP2K". The code must match its row
// exactly, including the trailing space in "BMP ". A new format needs a row in the table before it
// gets a line here.
WRITEGRAPHICS_WRITER_PAIR(PNG, "PNG ")
WRITEGRAPHICS_WRITER_PAIR(JPG, "JPEG")
WRITEGRAPHICS_WRITER_PAIR(TIFF, "TIFF")
WRITEGRAPHICS_WRITER_PAIR(BMP, "BMP ")
WRITEGRAPHICS_WRITER_PAIR(PICT, "PICT")
WRITEGRAPHICS_WRITER_PAIR(PSD, "PSD ")
WRITEGRAPHICS_WRITER_PAIR(J2K, "JP2K")
WRITEGRAPHICS_WRITER_PAIR(PDF, "PDF ")
WRITEGRAPHICS_WRITER_PAIR(GIF, "GIF ")
WRITEGRAPHICS_WRITER_PAIR(CR2, "CR2 ")
