#pragma once
// Building and taking apart PNG files chunk by chunk.

#include <QByteArray>

#include <string>
#include <vector>

namespace testsupport {

// One chunk: length, type, data and CRC.
QByteArray pngChunk(const char (&type)[5], const QByteArray& data = {});

// The PNG signature followed by the chunks.
QByteArray pngFileOf(std::initializer_list<QByteArray> chunks);

struct PngChunkInfo {
    std::string type;
    QByteArray data;
};

// The chunks of a file in order; stops at the first chunk that overruns it.
std::vector<PngChunkInfo> pngChunksOf(const QByteArray& png);

} // namespace testsupport
