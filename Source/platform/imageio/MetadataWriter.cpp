/*
 * Settles which Exif, IPTC and XMP a written image carries and gives it out in two ways: put into
 * an already encoded file, or as bare metadata for an encoder. Both ways run the same decision,
 * which changes the three sets in place: properties first, then previews out, then the facts of
 * the written image. Exiv2 reports failure by throwing, and the two public functions turn that
 * into false or no value.
 */
#include "platform/imageio/MetadataWriter.h"

#include "platform/imageio/WrittenMetadata.h"

#include "platform/imageio/PngChunks.h"
#include "platform/imageio/PropertiesToExiv2.h"

#include <exiv2/exiv2.hpp>

namespace {

bool isPreviewKey(const Exiv2::Exifdatum& datum)
{
    // Matched as prefixes, so SubImage also takes in SubImage1 and SubImage2, while the main Image
    // group stays.
    static const char* const previewGroups[] = {"Thumbnail", "SubThumb", "SubImage",
                                                "Image2",    "Image3",   "NikonPreview"};
    const std::string group = datum.groupName();
    for (const char* prefix : previewGroups) {
        if (group.rfind(prefix, 0) == 0)
            return true;
    }
    const std::string tag = datum.tagName();
    return tag.find("Thumbnail") != std::string::npos || tag.find("PreviewImage") != std::string::npos;
}

void dropPreviews(Exiv2::ExifData& exif, Exiv2::XmpData& xmp)
{
    Exiv2::ExifThumb(exif).erase();
    // erase gives back the iterator after the removed entry; stepping on as well would skip one.
    for (auto it = exif.begin(); it != exif.end();)
        it = isPreviewKey(*it) ? exif.erase(it) : std::next(it);
    for (auto it = xmp.begin(); it != xmp.end();)
        it = it->key().rfind("Xmp.xmp.Thumbnails", 0) == 0 ? xmp.erase(it) : std::next(it);
}

Exiv2::URational rational(double value)
{
    // Relies on rationalText giving two whole numbers around a slash: 72/1 becomes the pair 72 and
    // 1.
    const std::string text = rationalText(value);
    const auto slash = text.find('/');
    return {static_cast<uint32_t>(std::stoul(text.substr(0, slash))),
            static_cast<uint32_t>(std::stoul(text.substr(slash + 1)))};
}

void stampExif(Exiv2::ExifData& exif, const WrittenImage& written)
{
    const std::string software = kWrittenImageSoftware.toStdString();
    // The C++ type assigned sets the tag's Exif type, so the casts matter: 16 bits make a Short,
    // 32 bits a Long.
    exif["Exif.Image.Orientation"] = static_cast<uint16_t>(1);
    exif["Exif.Image.Software"] = software;
    exif["Exif.Image.XResolution"] = rational(written.dpiX);
    exif["Exif.Image.YResolution"] = rational(written.dpiY);
    exif["Exif.Image.ResolutionUnit"] = static_cast<uint16_t>(2);
    exif["Exif.Photo.PixelXDimension"] = static_cast<uint32_t>(written.width);
    exif["Exif.Photo.PixelYDimension"] = static_cast<uint32_t>(written.height);
}

// XMP is only corrected where the file carries some; none is made up.
void stampXmp(Exiv2::XmpData& xmp, const WrittenImage& written)
{
    if (xmp.empty())
        return;
    xmp["Xmp.tiff.Orientation"] = "1";
    xmp["Xmp.tiff.Software"] = kWrittenImageSoftware.toStdString();
    xmp["Xmp.xmp.CreatorTool"] = kWrittenImageSoftware.toStdString();
    xmp["Xmp.tiff.XResolution"] = rationalText(written.dpiX);
    xmp["Xmp.tiff.YResolution"] = rationalText(written.dpiY);
    xmp["Xmp.tiff.ResolutionUnit"] = "2";
    xmp["Xmp.exif.PixelXDimension"] = std::to_string(written.width);
    xmp["Xmp.exif.PixelYDimension"] = std::to_string(written.height);
    // Unlike the tags above, which are added where absent, these two are corrected only where the
    // XMP already has them.
    const std::pair<const char*, qint64> sides[] = {{"Xmp.tiff.ImageWidth", written.width},
                                                    {"Xmp.tiff.ImageLength", written.height}};
    for (const auto& [key, pixels] : sides) {
        if (xmp.findKey(Exiv2::XmpKey(key)) != xmp.end())
            xmp[key] = std::to_string(pixels);
    }
}

// The one decision on what a written file carries, applied to whatever
// metadata the encoded file holds already.
void decideMetadata(const QVariantMap& properties, const WrittenImage& written, Exiv2::ExifData& exif,
                    Exiv2::IptcData& iptc, Exiv2::XmpData& xmp)
{
    // The stamps come after the properties, so that an orientation or size from those cannot
    // outlast them. XMP left empty once its thumbnails are gone gets no stamps.
    metadataFromProperties(properties, exif, iptc, xmp);
    dropPreviews(exif, xmp);
    stampExif(exif, written);
    stampXmp(xmp, written);
}

// The file as Exiv2 rewrites it with the decided metadata.
std::optional<QByteArray> rewrittenWithMetadata(const QByteArray& file, const QVariantMap& properties,
                                                const WrittenImage& written)
{
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.constData()),
                                           static_cast<long>(file.size()));
    image->readMetadata();
    decideMetadata(properties, written, image->exifData(), image->iptcData(), image->xmpData());
    image->writeMetadata();

    Exiv2::BasicIo& io = image->io();
    io.open();
    // Copies the bytes, since the mapping may not be used after munmap.
    QByteArray result(reinterpret_cast<const char*>(io.mmap()), static_cast<qsizetype>(io.size()));
    io.munmap();
    io.close();
    return result;
}

} // namespace

bool writeImageMetadata(QByteArray& encodedFile, const QVariantMap& properties, const WrittenImage& written)
{
    try {
        std::optional<QByteArray> result;
        // For a PNG, Exiv2 gets only what withoutPngImageData returns, and the image data is
        // joined to its result afterwards. That step reads encodedFile again at the place found
        // here, so the file must not change in between.
        if (const auto imageData = findPngImageData(encodedFile)) {
            const auto rewritten =
                rewrittenWithMetadata(withoutPngImageData(encodedFile, *imageData), properties, written);
            if (rewritten)
                result = withPngImageData(*rewritten, encodedFile, *imageData);
        } else {
            result = rewrittenWithMetadata(encodedFile, properties, written);
        }
        if (!result)
            return false;
        encodedFile = *result;
        return true;
    } catch (const Exiv2::AnyError&) {
        return false;
    }
}

std::optional<WrittenMetadata> decideWrittenMetadata(const QVariantMap& properties, const WrittenImage& written)
{
    try {
        // Starts from empty sets, so they hold nothing but what the properties and the stamps
        // bring.
        WrittenMetadata metadata;
        decideMetadata(properties, written, metadata.exif, metadata.iptc, metadata.xmp);
        return metadata;
    } catch (const Exiv2::AnyError&) {
        return std::nullopt;
    }
}
