/*
 * Answers questions about a QMimeData it merely points to, translating between its MIME formats
 * and the three pasteboard types. types() builds its list through filenames() and imageFormat(),
 * and availableTypeFromArray() picks from that list. Nothing is cached, so each call reads the
 * contents again and they must still exist.
 */
#include "platform/appkit/NSPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

NSPasteboard::NSPasteboard(const QMimeData* contents) : contents_(contents) {}

NSPasteboard NSPasteboard::generalPasteboard() { return NSPasteboard(QGuiApplication::clipboard()->mimeData()); }

QStringList NSPasteboard::types() const
{
    QStringList types;
    if (!contents_)
        return types;
    if (!filenames().isEmpty())
        types << NSFilenamesPboardType;
    if (contents_->hasFormat(NSPDFPboardType))
        types << NSPDFPboardType;
    // A bitmap may come without an "image/..." format; dataForType() then has nothing to return
    // for the TIFF type and image() is the way to it.
    if (!imageFormat().isNull() || contents_->hasImage())
        types << NSTIFFPboardType;
    return types;
}

QString NSPasteboard::availableTypeFromArray(const QStringList& wanted) const
{
    const QStringList offered = types();
    // The caller's order wins over that of types().
    for (const QString& type : wanted)
        if (offered.contains(type))
            return type;
    return {};
}

QStringList NSPasteboard::filenames() const
{
    QStringList paths;
    if (!contents_ || !contents_->hasUrls())
        return paths;
    for (const QUrl& url : contents_->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

QString NSPasteboard::imageFormat() const
{
    if (!contents_)
        return {};
    if (contents_->hasFormat(NSTIFFPboardType))
        return NSTIFFPboardType;
    for (const QString& format : contents_->formats())
        if (format.startsWith(QLatin1String("image/")))
            return format;
    return {};
}

QByteArray NSPasteboard::dataForType(const QString& type) const
{
    // With just "image/png" on offer, asking for the TIFF type returns PNG bytes, so the reader
    // must detect the encoding.
    const QString format = type == NSTIFFPboardType ? imageFormat() : type;
    if (!contents_ || format.isNull() || !contents_->hasFormat(format))
        return {};
    return contents_->data(format);
}

QImage NSPasteboard::image() const
{
    if (!contents_ || !contents_->hasImage())
        return {};
    return qvariant_cast<QImage>(contents_->imageData());
}
