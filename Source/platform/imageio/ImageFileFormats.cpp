/*
 * Builds the table of formats on first use and answers lookups by type identifier from it. A row
 * for a written format carries a function pointer to its encoder and flags that tell the caller
 * what the encoder can be asked for; a row without that part is read only. Lookups hand out
 * pointers into the one constant table, so callers may keep them.
 */
#include "platform/imageio/ImageFileFormats.h"

#include "platform/imageio/GifEncoder.h"
#include "platform/imageio/Jpeg2000Encoder.h"
#include "platform/imageio/JpegEncoder.h"
#include "platform/imageio/MetadataWriter.h"
#include "platform/imageio/PdfEncoder.h"
#include "platform/imageio/PngEncoder.h"
#include "platform/imageio/PsdEncoder.h"
#include "platform/imageio/QtImageEncoder.h"
#include "platform/imageio/TiffEncoder.h"

namespace {

std::vector<ImageFileFormat> formats()
{
    // Shared by the rows whose type is an image; PDF lists data and content here instead.
    const QStringList image{kUTTypeImage};
    // A written row sets exactly one of encode and write, so a caller has to look at which one is
    // there. Members left out keep their defaults: only JPEG takes bands, and BMP promises neither
    // metadata nor alpha. The extension is spelled out because it need not be the first of the
    // type's list: TIFF lists "tiff" first but is written as "tif".
    return {
        {.type = {kUTTypeJPEG, image, {"jpeg", "jpg", "jpe"}, {"image/jpeg"}, {"JPEG"}},
         .writing =
             ImageFileWriting{.encode = encodeJpeg, .holdsMetadata = true, .takesBands = true, .extension = "jpg"}},
        {.type = {kUTTypeJPEG2000,
                  image,
                  {"jp2", "j2k", "jpf", "jpx", "jpm", "j2c", "jpc"},
                  {"image/jp2", "image/jpx", "image/jpm"},
                  {"jp2 "}},
         .writing = ImageFileWriting{.write = [](const EncodeRequest& r, QIODevice& d) { return writeJpeg2000(r, d); },
                                     .holdsMetadata = true,
                                     .keepsAlpha = true,
                                     .extension = "j2k"}},
        {.type = {kUTTypePNG, image, {"png"}, {"image/png"}, {"PNGf"}},
         .writing = ImageFileWriting{.write = writePng, .holdsMetadata = true, .keepsAlpha = true, .extension = "png"}},
        {.type = {kUTTypeTIFF, image, {"tiff", "tif"}, {"image/tiff"}, {"TIFF"}},
         .writing =
             ImageFileWriting{.write = writeTiff, .holdsMetadata = true, .keepsAlpha = true, .extension = "tif"}},
        {.type = {kUTTypeGIF, image, {"gif"}, {"image/gif"}, {"GIFf"}},
         .writing = ImageFileWriting{.encode = encodeGif, .keepsAlpha = true, .extension = "gif"}},
        {.type = {kUTTypeBMP, image, {"bmp", "dib"}, {"image/bmp"}, {"BMPf", "BMP "}},
         .writing = ImageFileWriting{.encode = encodeBmp, .extension = "bmp"}},
        {.type = {kUTTypeICO, image, {"ico"}, {"image/vnd.microsoft.icon"}, {"ICO "}}},
        {.type = {kUTTypePICT, image, {"pict", "pct", "pic"}, {"image/x-pict"}, {"PICT"}}},
        {.type = {kUTTypeAppleICNS, image, {"icns"}, {"image/x-icns"}, {"icns"}}},
        // A document rather than an image: it is read as its first page.
        {.type = {kUTTypePDF, {kUTTypeData, kUTTypeContent}, {"pdf"}, {"application/pdf"}, {"PDF "}},
         .writing =
             ImageFileWriting{.encode = [](const EncodeRequest& r) { return encodePdf(r, kWrittenImageSoftware); },
                              .keepsAlpha = true,
                              .extension = "pdf"}},
        {.type = {kUTTypePhotoshop, image, {"psd"}, {"image/vnd.adobe.photoshop"}, {"8BPS"}},
         .writing =
             ImageFileWriting{.encode = encodePsd, .holdsMetadata = true, .keepsAlpha = true, .extension = "psd"}},
        // Each camera's own extensions come from the shared MIME database.
        {.type = {kUTTypeRawImage, image, {}, {"image/x-dcraw"}, {}}},
        {.type = {kUTTypeWebP, image, {"webp"}, {"image/webp"}, {}}},
        {.type = {kUTTypeTGA, image, {"tga"}, {"image/x-tga"}, {"TPIC"}}},
        {.type = {kUTTypeSVG, image, {"svg"}, {"image/svg+xml"}, {}}},
    };
}

} // namespace

const std::vector<ImageFileFormat>& imageFileFormats()
{
    // Built by the first call, even when several threads make it at once; the vector never grows
    // afterwards, so pointers to its rows stay valid.
    static const std::vector<ImageFileFormat> table = formats();
    return table;
}

// Compares identifiers exactly, case included, and takes the first row that matches.
const ImageFileFormat* imageFileFormatFor(const QString& identifier)
{
    for (const ImageFileFormat& format : imageFileFormats())
        if (format.type.identifier == identifier)
            return &format;
    // A row that is found may still have no writing part, as for ICO, so a caller that wants to
    // write must check both.
    return nullptr;
}
