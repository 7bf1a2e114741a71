#pragma once
// The image file formats, one row each: the type that names the format (its
// identifier, extensions, MIME types and type codes, which UTType.h answers
// from) and, for a format that is written, how (the image destination's
// encoder and what it takes and keeps). Formats are read by content
// (ImageDecoder.h); a row only names them. docs/written-formats.md says what
// each written format carries.

#include "platform/imageio/ImageEncoder.h"
#include "platform/imageio/UTType.h"

#include <QString>

#include <optional>
#include <vector>

class QIODevice;

struct ImageFileWriting {
    // Encodes in memory; the metadata step then adds the metadata where the
    // format holds it.
    EncodedBytes (*encode)(const EncodeRequest&) = nullptr;
    // Or writes the file itself as it encodes, with the metadata the step decided.
    bool (*write)(const EncodeRequest&, QIODevice&) = nullptr;
    bool holdsMetadata = false;
    // Takes a lazily drawn image a band at a time (EncodeRequest::bands).
    bool takesBands = false;
    // Keeps an alpha channel when asked for one (GIF one bit of it).
    bool keepsAlpha = false;
    // The extension the export gives a file of the format, without the dot:
    // one of the type's, and one that names lose (ImageFileExtensions.h).
    QString extension;
};

struct ImageFileFormat {
    UTTypeDeclaration type;
    // None for a format that is only read.
    std::optional<ImageFileWriting> writing = std::nullopt;
};

const std::vector<ImageFileFormat>& imageFileFormats();
// Null for an identifier no row declares.
const ImageFileFormat* imageFileFormatFor(const QString& identifier);
