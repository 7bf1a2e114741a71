/*
 * Walks a PNG as a chain of chunks, each found from the declared length of the one before. For a
 * metadata rewrite, findPngImageData locates the IDAT run, withoutPngImageData cuts it out, and
 * withPngImageData copies it from the source file into the rewritten one. The offsets in
 * PngImageData belong to the exact bytes they were found in.
 */
#include "platform/imageio/PngChunks.h"

#include <QtEndian>

#include <zlib.h>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureBytes = 8;
constexpr qsizetype kChunkHeadBytes = 8; // length, type
constexpr qsizetype kCrcBytes = 4;
constexpr qsizetype kChunkOverhead = 12; // length, type, CRC
const QByteArray kIend = QByteArray::fromHex("0000000049454e44ae426082");

struct Chunk {
    qsizetype offset;
    qsizetype size; // with length, type and CRC
    QByteArray type;

    // Both tests subtract from the file size. With length 100 a chunk has size 112; if 108 bytes
    // remain, it overruns but its data does not, as only the CRC is missing.
    bool overruns(const QByteArray& file) const { return size > file.size() - offset; }
    bool dataOverruns(const QByteArray& file) const { return size - kCrcBytes > file.size() - offset; }
};

// The chunk as its length declares it, which may run past the end of the file.
std::optional<Chunk> declaredChunkAt(const QByteArray& file, qsizetype offset)
{
    // Also ends a walk whose offset has gone past the end, where the difference is negative.
    if (file.size() - offset < kChunkHeadBytes)
        return std::nullopt;
    const qsizetype length = qFromBigEndian<quint32>(file.constData() + offset);
    return Chunk{offset, length + kChunkOverhead, file.mid(offset + 4, 4)};
}

std::optional<Chunk> chunkAt(const QByteArray& file, qsizetype offset)
{
    const auto chunk = declaredChunkAt(file, offset);
    return chunk && !chunk->overruns(file) ? chunk : std::nullopt;
}

bool isPng(const QByteArray& file) { return file.startsWith(QByteArray::fromRawData(kSignature, kSignatureBytes)); }

} // namespace

void appendPngChunk(QByteArray& file, const char (&type)[5], const QByteArray& data)
{
    uchar length[4];
    qToBigEndian(quint32(data.size()), length);
    file.append(reinterpret_cast<const char*>(length), 4);
    // Kept as an index, because the appends below may move the buffer. The CRC covers type and
    // data but not the length.
    const qsizetype typeAt = file.size();
    file.append(type, 4);
    file.append(data);
    uchar crc[4];
    qToBigEndian(
        quint32(crc32_z(0, reinterpret_cast<const uchar*>(file.constData() + typeAt), std::size_t(data.size() + 4))),
        crc);
    file.append(reinterpret_cast<const char*>(crc), 4);
}

std::optional<PngImageData> findPngImageData(const QByteArray& file)
{
    if (!isPng(file))
        return std::nullopt;
    std::optional<PngImageData> run;
    for (qsizetype offset = kSignatureBytes; offset < file.size();) {
        const auto chunk = chunkAt(file, offset);
        if (!chunk)
            return std::nullopt;
        if (chunk->type == "IDAT") {
            if (run && run->offset + run->length != offset)
                return std::nullopt;
            // Adjacent chunks merge into one run, overheads included: sizes 112 and 62 starting at
            // 33 give offset 33, length 174.
            run = run ? PngImageData{run->offset, run->length + chunk->size} : PngImageData{offset, chunk->size};
        } else if (run) {
            // The first chunk after the run decides: anything but an IEND that ends the file
            // exactly gives nullopt.
            const bool lastIsIend = chunk->type == "IEND" && offset + chunk->size == file.size();
            return lastIsIend ? run : std::nullopt;
        }
        offset += chunk->size;
    }
    return std::nullopt;
}

QByteArray withoutPngImageData(const QByteArray& file, PngImageData data)
{
    return file.left(data.offset) + file.mid(data.offset + data.length);
}

std::optional<qsizetype> pngImageDataPlace(const QByteArray& rewritten)
{
    // Compares the closing bytes only; the chunks before them are not checked.
    if (!rewritten.endsWith(kIend))
        return std::nullopt;
    return rewritten.size() - kIend.size();
}

std::optional<QByteArray> withPngImageData(const QByteArray& rewritten, const QByteArray& source, PngImageData data)
{
    const auto place = pngImageDataPlace(rewritten);
    if (!place)
        return std::nullopt;
    QByteArray file;
    file.reserve(rewritten.size() + data.length);
    file.append(rewritten.constData(), *place);
    file.append(source.constData() + data.offset, data.length);
    file.append(rewritten.constData() + *place, rewritten.size() - *place);
    return file;
}

std::optional<QByteArray> pngChunkBeforeImageData(const QByteArray& file, const char (&type)[5])
{
    if (!isPng(file))
        return std::nullopt;
    // Stops at the first chunk that does not lie whole in the file, so a match behind it is not
    // found.
    for (auto chunk = chunkAt(file, kSignatureBytes); chunk && chunk->type != "IDAT";
         chunk = chunkAt(file, chunk->offset + chunk->size))
        if (chunk->type == type)
            return file.mid(chunk->offset + kChunkHeadBytes, chunk->size - kChunkOverhead);
    return std::nullopt;
}

bool pngChunkClaimsMoreThanTheFile(const QByteArray& file)
{
    if (!isPng(file))
        return false;
    // The first chunk whose data overruns settles the answer. If only its CRC is cut, the next
    // offset lies past the end and the walk finishes with false.
    for (auto chunk = declaredChunkAt(file, kSignatureBytes); chunk && chunk->type != "IEND";
         chunk = declaredChunkAt(file, chunk->offset + chunk->size))
        if (chunk->dataOverruns(file))
            return chunk->type != "IDAT";
    return false;
}
