// Pictures whose headers claim large sizes, decoded as the program would:
// within its allocation limit and the plausibility bound of the intake, whole
// and reduced for a display, each stopped after a time cap. The input picks a
// format and a variant, the width and height the header claims, and the data
// that follows the header.
//
// Input: format (1 byte), variant (1), width and height (4 each, big-endian), data.

#include "deadline.h"
#include "platform/imageio/CGImageSource.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QtEndian>

#include <zlib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace {

// What the program allows at start-up, in megabytes.
constexpr int kProgramAllocationLimit = 2048;
constexpr auto kTimeCap = std::chrono::seconds(2);

struct Claim {
    std::uint8_t variant;
    std::uint32_t width;
    std::uint32_t height;
    QByteArray data;
};

void putBE(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char(value >> (8 * i)));
}

void putLE(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i)));
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int value : values)
        out.append(char(value));
    return out;
}

void pngChunk(QByteArray& out, const char* kind, const QByteArray& data)
{
    putBE(out, std::uint32_t(data.size()), 4);
    const QByteArray body = QByteArray(kind, 4) + data;
    out += body;
    putBE(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), 4);
}

// The data deflated as the picture's rows, so that the decoder reaches them.
QByteArray png(const Claim& c)
{
    static constexpr std::array<std::array<int, 2>, 9> kTypeAndDepth = {
        {{0, 1}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 8}, {4, 8}, {6, 8}, {6, 16}}};
    const auto& [type, depth] = kTypeAndDepth[c.variant % kTypeAndDepth.size()];
    QByteArray header;
    putBE(header, c.width, 4);
    putBE(header, c.height, 4);
    header += bytes({depth, type, 0, 0, c.variant >> 7});
    QByteArray out("\x89PNG\r\n\x1a\n");
    pngChunk(out, "IHDR", header);
    if (type == 3)
        pngChunk(out, "PLTE", QByteArray(6, '\x80'));
    pngChunk(out, "IDAT", qCompress(c.data).mid(4)); // less Qt's length prefix
    pngChunk(out, "IEND", {});
    return out;
}

// Baseline, one or three components, with one-code tables: the data is the
// entropy-coded scan.
QByteArray jpeg(const Claim& c)
{
    const int components = c.variant % 2 ? 3 : 1;
    QByteArray out("\xff\xd8\xff\xdb\x00\x43\x00", 7);
    out += QByteArray(64, '\x01');
    out += QByteArray("\xff\xc0", 2);
    putBE(out, std::uint32_t(8 + 3 * components), 2);
    out += char(8);
    putBE(out, c.height, 2);
    putBE(out, c.width, 2);
    out += char(components);
    for (int i = 1; i <= components; ++i)
        out += bytes({i, i == 1 && c.variant & 2 ? 0x22 : 0x11, 0});
    for (const char table : {'\x00', '\x10'})
        out += QByteArray("\xff\xc4\x00\x14", 4) + table + QByteArray("\x01", 1) + QByteArray(16, '\0');
    out += QByteArray("\xff\xda", 2);
    putBE(out, std::uint32_t(6 + 2 * components), 2);
    out += char(components);
    for (int i = 1; i <= components; ++i)
        out += bytes({i, 0});
    out += QByteArray("\x00\x3f\x00", 3);
    return out + c.data + QByteArray("\xff\xd9", 2);
}

// The data is the LZW stream of the one frame, in sub-blocks.
QByteArray gif(const Claim& c)
{
    QByteArray out("GIF89a");
    putLE(out, c.width, 2);
    putLE(out, c.height, 2);
    out += QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00\x00\x00", 14);
    putLE(out, c.width, 2);
    putLE(out, c.height, 2);
    out += QByteArray("\x00\x02", 2);
    for (qsizetype at = 0; at < c.data.size(); at += 255) {
        const QByteArray block = c.data.mid(at, 255);
        out += char(block.size()) + block;
    }
    return out + QByteArray("\x00\x3b", 2);
}

// A signed height, as the format has (negative is top-down).
QByteArray bmp(const Claim& c)
{
    static constexpr std::array<int, 6> kBits = {1, 4, 8, 16, 24, 32};
    const int bits = kBits[c.variant % kBits.size()];
    const std::uint32_t palette = bits <= 8 ? 4u << bits : 0;
    const std::uint32_t offset = 54 + palette;
    QByteArray out("BM");
    putLE(out, offset + std::uint32_t(c.data.size()), 4);
    putLE(out, 0, 4);
    putLE(out, offset, 4);
    putLE(out, 40, 4);
    putLE(out, c.width, 4);
    putLE(out, c.height, 4);
    putLE(out, 1, 2);
    putLE(out, std::uint32_t(bits), 2);
    putLE(out, bits == 8 && c.variant & 0x80 ? 1 : 0, 4); // run-length coded or plain
    out += QByteArray(20, '\0');                          // size, density, colours
    return out + QByteArray(qsizetype(palette), '\x40') + c.data;
}

// PSD or PSB, grey or RGB, 8 or 16 bits, raw or run-length coded.
QByteArray psd(const Claim& c)
{
    const bool big = c.variant & 1;
    const bool rgb = c.variant & 2;
    QByteArray out("8BPS");
    putBE(out, big ? 2 : 1, 2);
    putBE(out, 0, 6);
    putBE(out, rgb ? 3 : 1, 2);
    putBE(out, c.height, 4);
    putBE(out, c.width, 4);
    putBE(out, c.variant & 4 ? 16 : 8, 2);
    putBE(out, rgb ? 3 : 1, 2);
    putBE(out, 0, 4);           // colour mode data
    putBE(out, 0, 4);           // resources
    putBE(out, 0, big ? 8 : 4); // layers
    putBE(out, c.variant & 8 ? 1 : 0, 2);
    return out + c.data;
}

// One strip of grey, uncompressed or compressed by the variant.
QByteArray tiff(const Claim& c)
{
    static constexpr std::array<std::uint32_t, 4> kCompression = {1, 5, 8, 32773};
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t value;
    };
    const std::uint32_t dataOffset = 8 + 2 + 9 * 12 + 4;
    const Entry entries[] = {
        {256, 4, c.width},
        {257, 4, c.height},
        {258, 3, c.variant & 4 ? 16u : 8u},
        {259, 3, kCompression[c.variant % kCompression.size()]},
        {262, 3, 1},
        {273, 4, dataOffset},
        {277, 3, 1},
        {278, 4, c.height},
        {279, 4, std::uint32_t(c.data.size())},
    };
    QByteArray out("II*\0", 4);
    putLE(out, 8, 4);
    putLE(out, std::size(entries), 2);
    for (const Entry& e : entries) {
        putLE(out, e.tag, 2);
        putLE(out, e.type, 2);
        putLE(out, 1, 4);
        putLE(out, e.value, 4);
    }
    putLE(out, 0, 4);
    return out + c.data;
}

// A JPEG 2000 codestream of one tile the size of the picture; the data is the tile's.
QByteArray j2k(const Claim& c)
{
    const int components = c.variant % 2 ? 3 : 1;
    QByteArray out("\xff\x4f\xff\x51", 4);
    putBE(out, std::uint32_t(38 + 3 * components), 2);
    putBE(out, 0, 2);
    putBE(out, c.width, 4);
    putBE(out, c.height, 4);
    putBE(out, 0, 8);
    putBE(out, c.width, 4);
    putBE(out, c.height, 4);
    putBE(out, 0, 8);
    putBE(out, std::uint32_t(components), 2);
    for (int i = 0; i < components; ++i)
        out += QByteArray("\x07\x01\x01", 3);
    // Five levels of the reversible transform, no quantisation.
    out += QByteArray("\xff\x52\x00\x0c\x00\x00\x00\x01\x00\x05\x04\x04\x00\x01", 14);
    out += QByteArray("\xff\x5c\x00\x13\x40", 5) + QByteArray(16, '\x48');
    out += QByteArray("\xff\x90\x00\x0a\x00\x00\x00\x00\x00\x00\x00\x01\xff\x93", 14);
    return out + c.data + QByteArray("\xff\xd9", 2);
}

using Maker = QByteArray (*)(const Claim&);
constexpr std::array<Maker, 7> kMakers = {png, jpeg, gif, bmp, psd, tiff, j2k};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QImageReader::setAllocationLimit(kProgramAllocationLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10)
        return 0;
    const Claim claim{data[1], qFromBigEndian<std::uint32_t>(data + 2), qFromBigEndian<std::uint32_t>(data + 6),
                      QByteArray(reinterpret_cast<const char*>(data + 10), qsizetype(size - 10))};
    const CGImageSourceRef source = CGImageSourceCreateWithData(kMakers[data[0] % kMakers.size()](claim));
    if (CGImageSourceGetCount(source) == 0)
        return 0;
    (void)CGImageSourceCopyPropertiesAtIndex(source, 0);
    std::atomic<bool> stop = false;
    const Deadline deadline(stop, kTimeCap);
    const QSize display(1280, 800);
    if (CGImageSourceExceedsDisplay(source, 0, display))
        (void)CGImageSourceCreateReducedImageAtIndex(source, 0, display, &stop);
    (void)CGImageSourceCreateImageAtIndex(source, 0, nullptr, &stop);
    return 0;
}
