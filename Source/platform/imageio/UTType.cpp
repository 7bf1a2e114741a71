#include "platform/imageio/UTType.h"

#include <QMimeDatabase>
#include <QStringList>

#include <vector>

namespace {

struct TypeEntry {
    QString identifier;
    QStringList parents;
    QStringList extensions; // the first is the preferred one
    QStringList mimeTypes;
    QStringList osTypes;
};

const std::vector<TypeEntry>& typeTable()
{
    static const std::vector<TypeEntry> table{
        {kUTTypeItem, {}, {}, {}, {}},
        {kUTTypeData, {kUTTypeItem}, {}, {QStringLiteral("application/octet-stream")}, {}},
        {kUTTypeContent, {}, {}, {}, {}},
        {kUTTypeImage, {kUTTypeData, kUTTypeContent}, {}, {}, {}},
        {kUTTypeJPEG, {kUTTypeImage}, {"jpeg", "jpg", "jpe"}, {"image/jpeg"}, {"JPEG"}},
        {kUTTypeJPEG2000,
         {kUTTypeImage},
         {"jp2", "j2k", "jpf", "jpx", "jpm", "j2c", "jpc"},
         {"image/jp2", "image/jpx", "image/jpm"},
         {"jp2 "}},
        {kUTTypePNG, {kUTTypeImage}, {"png"}, {"image/png"}, {"PNGf"}},
        {kUTTypeTIFF, {kUTTypeImage}, {"tiff", "tif"}, {"image/tiff"}, {"TIFF"}},
        {kUTTypeGIF, {kUTTypeImage}, {"gif"}, {"image/gif"}, {"GIFf"}},
        {kUTTypeBMP, {kUTTypeImage}, {"bmp", "dib"}, {"image/bmp"}, {"BMPf", "BMP "}},
        {kUTTypeICO, {kUTTypeImage}, {"ico"}, {"image/vnd.microsoft.icon"}, {"ICO "}},
        {kUTTypePICT, {kUTTypeImage}, {"pict", "pct", "pic"}, {"image/x-pict"}, {"PICT"}},
        {kUTTypeAppleICNS, {kUTTypeImage}, {"icns"}, {"image/x-icns"}, {"icns"}},
        {kUTTypePDF, {kUTTypeData, kUTTypeContent}, {"pdf"}, {"application/pdf"}, {"PDF "}},
        {kUTTypePhotoshop, {kUTTypeImage}, {"psd"}, {"image/vnd.adobe.photoshop"}, {"8BPS"}},
        {kUTTypeRawImage, {kUTTypeImage}, {}, {"image/x-dcraw"}, {}},
        {kUTTypeWebP, {kUTTypeImage}, {"webp"}, {"image/webp"}, {}},
        {kUTTypeTGA, {kUTTypeImage}, {"tga"}, {"image/x-tga"}, {"TPIC"}},
        {kUTTypeSVG, {kUTTypeImage}, {"svg"}, {"image/svg+xml"}, {}},
        {kUTTypeText, {kUTTypeData, kUTTypeContent}, {}, {}, {}},
        {kUTTypePlainText, {kUTTypeText}, {"txt", "text"}, {"text/plain"}, {"TEXT"}},
        {kUTTypeXML, {kUTTypeText}, {"xml"}, {"application/xml", "text/xml"}, {}},
        {kUTTypeDirectory, {kUTTypeItem}, {}, {"inode/directory"}, {}},
        {kUTTypeFolder, {kUTTypeDirectory}, {}, {}, {}},
        {kUTTypeBundle, {kUTTypeDirectory}, {}, {}, {}},
        {kUTTypePackage, {kUTTypeDirectory}, {}, {}, {}},
        // Application folders as Launch Services knows them.
        {kUTTypeApplicationBundle, {kUTTypeBundle, kUTTypePackage}, {"app", "appdir"}, {}, {}},
        {QStringLiteral("com.qor.lumavista"),
         {kUTTypeData, kUTTypeContent},
         {"lumavista"},
         {"application/x-lumavista"},
         {}},
    };
    return table;
}

const TypeEntry* entryFor(const QString& identifier)
{
    for (const TypeEntry& entry : typeTable())
        if (entry.identifier == identifier)
            return &entry;
    return nullptr;
}

const QString kDynamicMimePrefix = QStringLiteral("dyn.mime.");

const TypeEntry* entryForMime(const QString& mimeName)
{
    for (const TypeEntry& entry : typeTable())
        if (entry.mimeTypes.contains(mimeName))
            return &entry;
    return nullptr;
}

// A MIME type the table lacks names its nearest known ancestor (raw formats
// reach "image/x-dcraw" before "image/tiff"), or any image type public.image.
QString identifierForMime(const QMimeType& mime)
{
    if (!mime.isValid())
        return {};
    if (const TypeEntry* entry = entryForMime(mime.name()))
        return entry->identifier;
    return kDynamicMimePrefix + mime.name();
}

QStringList parentsOf(const QString& identifier)
{
    if (const TypeEntry* entry = entryFor(identifier))
        return entry->parents;
    if (!identifier.startsWith(kDynamicMimePrefix))
        return {};
    const QMimeType mime = QMimeDatabase().mimeTypeForName(identifier.mid(kDynamicMimePrefix.size()));
    for (const QString& ancestor : mime.allAncestors()) {
        const TypeEntry* entry = entryForMime(ancestor);
        if (entry && entry->identifier != kUTTypeData)
            return {entry->identifier};
    }
    return {mime.name().startsWith(QLatin1String("image/")) ? kUTTypeImage : kUTTypeData};
}

QString forExtension(const QString& extension)
{
    const QString lower = extension.toLower();
    for (const TypeEntry& entry : typeTable())
        if (entry.extensions.contains(lower))
            return entry.identifier;
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
    return types.isEmpty() ? QString() : identifierForMime(types.first());
}

QString forOSType(const QString& code)
{
    for (const TypeEntry& entry : typeTable())
        if (entry.osTypes.contains(code))
            return entry.identifier;
    return {};
}

} // namespace

QString UTTypeCreatePreferredIdentifierForTag(UTTagClass tagClass, const QString& tag, const QString& conformingTo)
{
    if (tag.isEmpty())
        return {};
    QString identifier;
    switch (tagClass) {
    case UTTagClass::FilenameExtension: identifier = forExtension(tag); break;
    case UTTagClass::MIMEType: identifier = identifierForMime(QMimeDatabase().mimeTypeForName(tag)); break;
    case UTTagClass::OSType: identifier = forOSType(tag); break;
    }
    if (!conformingTo.isEmpty() && !UTTypeConformsTo(identifier, conformingTo))
        return {};
    return identifier;
}

QString UTTypeCopyPreferredTagWithClass(const QString& identifier, UTTagClass tagClass)
{
    const TypeEntry* entry = entryFor(identifier);
    if (!entry)
        return {};
    const QStringList& tags = tagClass == UTTagClass::FilenameExtension ? entry->extensions
                              : tagClass == UTTagClass::MIMEType        ? entry->mimeTypes
                                                                        : entry->osTypes;
    return tags.isEmpty() ? QString() : tags.first();
}

bool UTTypeConformsTo(const QString& identifier, const QString& conformsTo)
{
    if (identifier.isEmpty() || conformsTo.isEmpty())
        return false;
    if (identifier == conformsTo)
        return true;
    // The table is a small acyclic graph; the depth bound only guards against mistakes in it.
    QStringList frontier{identifier};
    for (int depth = 0; depth < 16 && !frontier.isEmpty(); ++depth) {
        QStringList next;
        for (const QString& id : frontier) {
            const QStringList parents = parentsOf(id);
            if (parents.contains(conformsTo))
                return true;
            next += parents;
        }
        frontier = next;
    }
    return false;
}

QString UTCreateStringForOSType(OSType type)
{
    if (type == 0)
        return {};
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text.append(QChar::fromLatin1(static_cast<char>((type >> shift) & 0xFF)));
    return text;
}
