/*
 * Assembles PNG chunks with big-endian lengths and checksums, and walks a file's chunks back into
 * types and data.
 */
#include "support/pngfiles.h"

#include <QtEndian>

#include <zlib.h>

namespace testsupport {

QByteArray pngChunk(const char (&type)[5], const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk.append(type, 4);
    chunk.append(data);
    QByteArray crc(4, '\0');
    // The checksum covers type and data but not the length, hence the start at byte 4.
    qToBigEndian(
        quint32(crc32_z(0, reinterpret_cast<const uchar*>(chunk.constData() + 4), std::size_t(data.size() + 4))),
        crc.data());
    return chunk + crc;
}

QByteArray pngFileOf(std::initializer_list<QByteArray> chunks)
{
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    for (const QByteArray& chunk : chunks)
        file.append(chunk);
    return file;
}

std::vector<PngChunkInfo> pngChunksOf(const QByteArray& png)
{
    std::vector<PngChunkInfo> chunks;
    // Starts after the 8-byte signature; 12 bytes are the length, type and CRC of an empty chunk,
    // which is the least that can follow.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        if (length > png.size() - at - 12)
            break;
        chunks.push_back({std::string(png.constData() + at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

} // namespace testsupport
