#pragma once
// The chunks of a PNG file: writing them, finding them, and taking the image
// data (the run of IDAT chunks) out of a file and putting it back. The image
// data is most of a file and no business of Exiv2's, so the metadata step
// keeps it aside.

#include <QByteArray>

#include <optional>

// Appends one chunk: length, type, data and CRC.
void appendPngChunk(QByteArray& file, const char (&type)[5], const QByteArray& data);

struct PngImageData {
    qsizetype offset = 0;
    qsizetype length = 0;
};

// The run of IDAT chunks, when the file is a well-formed PNG in which only
// IEND follows it; nullopt otherwise.
std::optional<PngImageData> findPngImageData(const QByteArray& file);

// The file without the run.
QByteArray withoutPngImageData(const QByteArray& file, PngImageData data);

// Where the image data goes in `rewritten` (a PNG without any): before its
// closing IEND; nullopt when it does not end in IEND.
std::optional<qsizetype> pngImageDataPlace(const QByteArray& rewritten);

// `rewritten` (a PNG ending in IEND) with the image data of `source` put back
// before its IEND; nullopt when it does not end in IEND.
std::optional<QByteArray> withPngImageData(const QByteArray& rewritten, const QByteArray& source, PngImageData data);

// The data of the first chunk of `type` before the image data, when the chunk
// lies whole in the file.
std::optional<QByteArray> pngChunkBeforeImageData(const QByteArray& file, const char (&type)[5]);

// True when a chunk up to IEND, other than image data, declares more bytes of
// data than the file holds after its length and type. libpng makes room for
// all of them (up to 2 GB) and reads to the end of the file before it fails;
// image data it streams, so a file cut short there reads as before, as does
// one cut in a CRC, which Qt's reader fills in at the end.
bool pngChunkClaimsMoreThanTheFile(const QByteArray& file);
