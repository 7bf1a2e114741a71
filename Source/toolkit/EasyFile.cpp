/*
 * Reads pictures from files, URLs and the bundle. The file readers turn the FSRef into a URL and
 * choose by name extension between a PDF page and an image source. The URL readers first send
 * pictures whose decoder cannot stop part-way to a process of their own, and otherwise read the
 * image at index 0 here. PDF pages go to such a process in every case, and bundle images end in
 * the same file reader.
 */
#include "toolkit/EasyFile.h"

#include "platform/core/CFURLPath.h"
#include "platform/foundation/CFBundle.h"
#include "platform/foundation/CFURL.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/UTType.h"
#include "toolkit/DecodedApart.h"
#include "toolkit/commonprocs.h"

#include <QFileInfo>

namespace {

// What follows the last dot of the name, when the name does not start there.
QString extensionOf(const FSRef& file)
{
    // "a.tar.gz" gives "gz"; ".profile", whose dot is at 0, and "name.", with nothing after the
    // dot, give an empty string.
    const QString name = QFileInfo(file.path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && dot + 1 < name.size() ? name.mid(dot + 1) : QString();
}

bool isPdf(const FSRef& file) { return EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypePDF); }

// A picture whose decoder cannot stop part-way, decoded whole in a process of its own.
std::optional<DecodedApart> decodedApartIfNeeded(const QUrl& url)
{
    // No value means the caller should decode the picture itself. A failed decode still gives a
    // value, with its picture nil, so callers do not try the same file again in this process.
    const QString path = CFURLCopyFileSystemPath(url);
    if (path.isEmpty() || !pictureFileNeedsIsolatedDecode(path))
        return std::nullopt;
    return decodedApart({IsolatedDecodeKind::Picture, path, {}, {}});
}

} // namespace

CGImageRef EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(const FSRef& file, SInt32& orientation)
{
    orientation = 0;
    const bool pdf = isPdf(file);
    const QUrl url = CFURLCreateFromFSRef(file);
    if (url.isEmpty())
        return nullptr;
    if (!pdf)
        return EASYFILE_GETCGIMAGEFROMURLUSINGCG(url, orientation);
    // Set before the page is read, so it is 1 even when the page comes back nil.
    orientation = 1;
    return EASYFILE_GETSINGLECGIMAGEFROMPDFVIAURLUSINGCG(url);
}

CGImageRef EASYFILE_GETCGIMAGEWITHPROPERTIESFROMFSREFUSINGCG(const FSRef& file, std::optional<QVariantMap>& properties,
                                                             QString* failure)
{
    // Cleared first so that a PDF or a failure cannot leave the previous picture's properties
    // behind.
    properties.reset();
    const bool pdf = isPdf(file);
    const QUrl url = CFURLCreateFromFSRef(file);
    if (url.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("The file does not exist.");
        return nullptr;
    }
    return pdf ? EASYFILE_GETSINGLECGIMAGEFROMPDFVIAURLUSINGCG(url, failure)
               : EASYFILE_GETCGIMAGEWITHPROPERTIESFROMURLUSINGCG(url, properties, failure);
}

CGImageRef EASYFILE_GETCGIMAGEFROMURLUSINGCG(const QUrl& url, SInt32& orientation)
{
    if (std::optional<DecodedApart> decoded = decodedApartIfNeeded(url)) {
        orientation = 1;
        return std::move(decoded->picture);
    }
    const CGImageSourceRef source = CGImageSourceCreateWithURL(url);
    // Returns before the orientation is touched; through the file reader it therefore stays 0.
    if (CGImageSourceGetCount(source) < 1)
        return nullptr;
    const CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0);
    const auto properties = CGImageSourceCopyPropertiesAtIndex(source, 0);
    // 1 stands when there is no dictionary or no such key; otherwise the dictionary's number is
    // handed back.
    orientation = 1;
    if (properties && properties->contains(kCGImagePropertyOrientation))
        orientation = static_cast<SInt32>(properties->value(kCGImagePropertyOrientation).toLongLong());
    return image;
}

CGImageRef EASYFILE_GETCGIMAGEWITHPROPERTIESFROMURLUSINGCG(const QUrl& url, std::optional<QVariantMap>& properties,
                                                           QString* failure)
{
    properties.reset();
    if (std::optional<DecodedApart> decoded = decodedApartIfNeeded(url)) {
        // Without learned the properties stay empty, while the failure text is still passed on
        // below.
        if (decoded->learned)
            properties = std::move(decoded->learned->properties);
        if (failure)
            *failure = std::move(decoded->failure);
        return std::move(decoded->picture);
    }
    const CGImageSourceRef source = CGImageSourceCreateWithURL(url, failure);
    if (!source)
        return nullptr;
    // Properties are read before the image is made, so they can be filled even when the image
    // returned is nil.
    if (CGImageSourceGetCount(source) >= 1)
        properties = CGImageSourceCopyPropertiesAtIndex(source, 0);
    // Without an image the source still says why: empty, not a picture, too large.
    return CGImageSourceCreateImageAtIndex(source, 0, failure);
}

CGImageRef EASYFILE_GETSINGLECGIMAGEFROMPDFVIAURLUSINGCG(const QUrl& url, QString* failure)
{
    const QString path = CFURLCopyFileSystemPath(url);
    if (path.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("It is not a local file.");
        return nullptr;
    }
    DecodedApart page = decodedApart({IsolatedDecodeKind::PdfPage, path, {}, {}});
    // Overwritten on success too, so the returned picture tells whether the read worked, not this
    // text.
    if (failure)
        *failure = std::move(page.failure);
    return std::move(page.picture);
}

bool EASYFILE_FILECONFORMSTOCFSTRING(const FSRef& file, const QString& type)
{
    if (type.isEmpty() || !QFileInfo::exists(file.path))
        return false;
    const QString extension = extensionOf(file);
    // Files here carry no four-character type code, so a file without an
    // extension conforms to nothing.
    if (extension.isEmpty())
        return false;
    // The extension is mapped to a type identifier and tested for conformance, so asking for a
    // general image type also accepts a PNG file.
    return UTTypeConformsTo(UTTypeCreatePreferredIdentifierForTag(UTTagClass::FilenameExtension, extension), type);
}

bool EASYFILE_FILECONFORMSTO(const FSRef& file, const Str255& type)
{
    return EASYFILE_FILECONFORMSTOCFSTRING(file, COMMONPROCS_MAKECFSTRING(type));
}

bool EASYFILE_EXTENSIONCONFORMSTO(const FSRef& file, const Str255& extension)
{
    if (!QFileInfo::exists(file.path))
        return false;
    const QString own = extensionOf(file);
    if (own.isEmpty())
        return false;
    // Compares spelling, not type: "JPG" matches "jpg", but "jpeg" does not.
    return COMMONPROCS_UPPERCASE(COMMONPROCS_CF2PSTRING(own)) == COMMONPROCS_UPPERCASE(extension);
}

CGImageRef EASYFILE_GETCGIMAGEFROMBUNDLE(const Str255& name, const Str255& extension, const Str255& subFolder)
{
    const QUrl url = CFBundleCopyResourceURL(COMMONPROCS_MAKECFSTRING(name), COMMONPROCS_MAKECFSTRING(extension),
                                             COMMONPROCS_MAKECFSTRING(subFolder));
    FSRef file;
    if (url.isEmpty() || !CFURLGetFSRef(url, &file))
        return nullptr;
    // Required by the reader and then dropped, as callers here get the image alone.
    SInt32 orientation = 0;
    return EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(file, orientation);
}
