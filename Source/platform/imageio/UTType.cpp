/*
 * Translates file extensions, MIME types and four-character codes into type identifiers and back,
 * and tells whether one type conforms to another. A table built on first use is asked first, and
 * Qt's MIME database helps with extensions and MIME types it lacks. A MIME type without an entry
 * gets an identifier made of a prefix and its MIME name, so its parents can later be worked out
 * from the string alone. Conformance is a walk up through the parents, and lookups by tag use the
 * same walk as a filter.
 */
#include "platform/imageio/UTType.h"

#include "platform/imageio/ImageFileFormats.h"

#include <QMimeDatabase>
#include <QStringList>

#include <vector>

namespace {

// The types the application names: a few kinds of item, then each image file format's.
std::vector<UTTypeDeclaration> declaredTypes()
{
    // Each row holds the identifier, its parents, extensions, MIME types and four-character codes.
    // Order counts: the first row that matches a tag wins, and the first tag in a list is the
    // preferred one, so plain text gives "txt".
    std::vector<UTTypeDeclaration> table{
        {kUTTypeItem, {}, {}, {}, {}},
        {kUTTypeData, {kUTTypeItem}, {}, {QStringLiteral("application/octet-stream")}, {}},
        {kUTTypeContent, {}, {}, {}, {}},
        {kUTTypeImage, {kUTTypeData, kUTTypeContent}, {}, {}, {}},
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
    // The formats come last, so a tag that a row above also has goes to the row above.
    for (const ImageFileFormat& format : imageFileFormats())
        table.push_back(format.type);
    return table;
}

const std::vector<UTTypeDeclaration>& typeTable()
{
    // Built once and not changed afterwards, so the entry pointers handed out by the lookups stay
    // valid.
    static const std::vector<UTTypeDeclaration> table = declaredTypes();
    return table;
}

const UTTypeDeclaration* entryFor(const QString& identifier)
{
    for (const UTTypeDeclaration& entry : typeTable())
        if (entry.identifier == identifier)
            return &entry;
    return nullptr;
}

const QString kDynamicMimePrefix = QStringLiteral("dyn.mime.");

const UTTypeDeclaration* entryForMime(const QString& mimeName)
{
    for (const UTTypeDeclaration& entry : typeTable())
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
    if (const UTTypeDeclaration* entry = entryForMime(mime.name()))
        return entry->identifier;
    // If the table has no audio/flac, the result is "dyn.mime.audio/flac"; parentsOf cuts the
    // prefix off to find the type again.
    return kDynamicMimePrefix + mime.name();
}

QStringList parentsOf(const QString& identifier)
{
    if (const UTTypeDeclaration* entry = entryFor(identifier))
        return entry->conformsTo;
    // An identifier in neither the table nor the prefixed form has no parents and conforms only to
    // itself.
    if (!identifier.startsWith(kDynamicMimePrefix))
        return {};
    const QMimeType mime = QMimeDatabase().mimeTypeForName(identifier.mid(kDynamicMimePrefix.size()));
    for (const QString& ancestor : mime.allAncestors()) {
        const UTTypeDeclaration* entry = entryForMime(ancestor);
        // Generic data is passed over because application/octet-stream is an ancestor of most MIME
        // types. Taking it would keep an unlisted image type from reaching public.image below.
        if (entry && entry->identifier != kUTTypeData)
            return {entry->identifier};
    }
    return {mime.name().startsWith(QLatin1String("image/")) ? kUTTypeImage : kUTTypeData};
}

QString forExtension(const QString& extension)
{
    // Extensions in the table must be in lower case to be found.
    const QString lower = extension.toLower();
    for (const UTTypeDeclaration& entry : typeTable())
        if (entry.extensions.contains(lower))
            return entry.identifier;
    // The database matches file names, so the extension is given a made-up stem: "jpg" becomes
    // "x.jpg". Of several matches the first is used.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
    return types.isEmpty() ? QString() : identifierForMime(types.first());
}

QString forOSType(const QString& code)
{
    // Case counts here: "TEXT" finds plain text, "text" does not.
    for (const UTTypeDeclaration& entry : typeTable())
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
    // The wanted type filters the one match and does not look for another: "txt" with public.image
    // gives an empty string. An empty identifier fails the test as well.
    if (!conformingTo.isEmpty() && !UTTypeConformsTo(identifier, conformingTo))
        return {};
    return identifier;
}

QString UTTypeCopyPreferredTagWithClass(const QString& identifier, UTTagClass tagClass)
{
    // Prefixed MIME identifiers have no entry, so they have no preferred tag either.
    const UTTypeDeclaration* entry = entryFor(identifier);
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
    // Each round replaces the types with their parents. From the application bundle the rounds
    // reach bundle and package, then directory (twice, which only repeats work), then public.item.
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
    // The highest byte comes first: 0x54455854 becomes "TEXT". Latin-1 makes one character of each
    // byte, so the text has four characters.
    for (int shift = 24; shift >= 0; shift -= 8)
        text.append(QChar::fromLatin1(static_cast<char>((type >> shift) & 0xFF)));
    return text;
}
