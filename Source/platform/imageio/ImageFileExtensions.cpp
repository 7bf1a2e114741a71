#include "platform/imageio/ImageFileExtensions.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// The order is the order of removal. The list is not made from the table of
// formats (ImageFileFormats.h): it has its own order, formats that are only
// read and spellings no format is written with. Every extension a format is
// written with is in it; the table's test holds to that.
constexpr std::array<std::string_view, 52> kImageFileExtensions = {
    ".png",  ".jpg", ".jpeg", ".tiff", ".tif", ".bmp", ".pict", ".pct", ".psd", ".jp2k", ".j2k", ".jp2", ".pdf",
    ".giff", ".gif", ".sgi",  ".crw",  ".cr2", ".cap", ".iiq",  ".eip", ".3fr", ".ari",  ".arw", ".arf", ".sr2",
    ".bay",  ".dcs", ".dcr",  ".drf",  ".kdc", ".k25", ".dng",  ".erf", ".fff", ".mef",  ".mos", ".mrw", ".nef",
    ".nrw",  ".orf", ".ptx",  ".pef",  ".pxn", ".r3d", ".raf",  ".raw", ".rw2", ".rw1",  ".rwz", ".srw", ".x3f"};

// The types that are not simply the extension without its dot, in the order tested.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kNamedTypes = {{
    {".jpg", "jpg"},
    {".jpeg", "jpg"},
    {".png", "png"},
    {".tif", "tif"},
    {".tiff", "tif"},
    {".bmp", "bmp"},
    {".pict", "pct"},
    {".psd", "psd"},
    {".jp2k", "jp2"},
    {".j2k", "jp2"},
    {".jp2", "jp2"},
    {".pdf", "pdf"},
    {".giff", "gif"},
    {".gif", "gif"},
    {".sgi", "sgi"},
    {".cr2", "cr2"},
    {".crw", "crw"},
}};

// The raw-camera extensions, from ".cap" on, name their own type.
constexpr std::size_t kFirstRawExtension = 18;

QString text(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

bool endsWithExtension(const QString& name, const QString& extension)
{
    return name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive);
}

// The path form also removes an extension that is all that is left.
QString removeExtensions(QString name, bool wholeNameToo)
{
    for (const std::string_view extension : kImageFileExtensions) {
        const QString ext = text(extension);
        if (endsWithExtension(name, ext) || (wholeNameToo && name.compare(ext, Qt::CaseInsensitive) == 0))
            name.chop(ext.size());
    }
    return name;
}

} // namespace

QString imageFileNameWithoutExtensions(const QString& name) { return removeExtensions(name, false); }

QString imageFilePathWithoutExtensions(const QString& path)
{
    return path.isNull() ? QString() : removeExtensions(path, true);
}

QString imageFileTypeOfExtension(const QString& name)
{
    QString type = QStringLiteral("???");
    for (const auto& [extension, named] : kNamedTypes)
        if (endsWithExtension(name, text(extension)))
            type = text(named);
    for (std::size_t i = kFirstRawExtension; i < kImageFileExtensions.size(); ++i)
        if (endsWithExtension(name, text(kImageFileExtensions[i])))
            type = kImageFileExtensions[i] == ".r3d" ? QStringLiteral("R3D") : text(kImageFileExtensions[i].substr(1));
    return type;
}
