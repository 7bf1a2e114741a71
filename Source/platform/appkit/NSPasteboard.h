#pragma once
// A pasteboard: the general one (the clipboard) or the one a drag carries.
// It reads what another program offers and does not own it, so it is used at
// once and not kept.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QMimeData;

// Local files, as a list of paths.
inline const QString NSFilenamesPboardType = QStringLiteral("text/uri-list");
inline const QString NSPDFPboardType = QStringLiteral("application/pdf");
// Bitmap images: TIFF data, or the data of another image format (the
// pasteboard translates), or a bitmap without data.
inline const QString NSTIFFPboardType = QStringLiteral("image/tiff");

class NSPasteboard {
public:
    // An empty pasteboard for null contents.
    explicit NSPasteboard(const QMimeData* contents);
    static NSPasteboard generalPasteboard();

    // Of the three types above, those on offer, in that order.
    QStringList types() const;
    // The first of the types that is on offer; null when none is.
    QString availableTypeFromArray(const QStringList& types) const;
    // The paths of the local files, in order; other URLs are left out.
    QStringList filenames() const;
    // The bytes offered under a MIME type; null when there are none. For
    // NSTIFFPboardType without TIFF bytes, those of the first other image format.
    QByteArray dataForType(const QString& type) const;
    // A bitmap offered without encoded bytes (by a program of this toolkit); null when none.
    QImage image() const;

private:
    // The first "image/..." format offered; null when none is.
    QString imageFormat() const;

    const QMimeData* contents_;
};
