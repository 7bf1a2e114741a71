#include "platform/appkit/NSPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

NSPasteboard::NSPasteboard(const QMimeData* contents) : contents_(contents) {}

NSPasteboard NSPasteboard::generalPasteboard()
{
    return NSPasteboard(QGuiApplication::clipboard()->mimeData());
}

QStringList NSPasteboard::types() const
{
    QStringList types;
    if (!contents_)
        return types;
    if (!filenames().isEmpty())
        types << NSFilenamesPboardType;
    if (contents_->hasFormat(NSPDFPboardType))
        types << NSPDFPboardType;
    if (contents_->hasFormat(NSTIFFPboardType) || contents_->hasImage())
        types << NSTIFFPboardType;
    return types;
}

QString NSPasteboard::availableTypeFromArray(const QStringList& wanted) const
{
    const QStringList offered = types();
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

QByteArray NSPasteboard::dataForType(const QString& type) const
{
    if (!contents_ || !contents_->hasFormat(type))
        return {};
    return contents_->data(type);
}

QImage NSPasteboard::image() const
{
    if (!contents_ || !contents_->hasImage())
        return {};
    return qvariant_cast<QImage>(contents_->imageData());
}
