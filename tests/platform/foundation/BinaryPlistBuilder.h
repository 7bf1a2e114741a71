/*
 * Builds small binary property lists byte by byte, so that a test controls the exact layout the
 * reader meets. The bplist* helpers each encode one object, and bplist() joins them behind the
 * header, then adds the offset table and the trailer. References are plain indexes into the vector
 * given to bplist(), so inserting an object shifts the index of those after it.
 */
#pragma once
// Hand-made binary property lists for the reader's tests: objects are given
// as encoded bytes, references are two bytes wide, offsets four.

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace testsupport {

// Bytes above the width are dropped: 0x0102 in two bytes gives 01 02, in one byte only 02.
inline QByteArray bigEndian(std::uint64_t value, int width)
{
    QByteArray bytes;
    for (int i = width - 1; i >= 0; --i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

inline QByteArray bplistRefs(unsigned char marker, std::initializer_list<std::uint16_t> refs)
{
    // The count shares a byte with the marker, so it must stay below 15, the value that announces
    // a separate length.
    QByteArray bytes(1, char(marker | refs.size()));
    for (std::uint16_t ref : refs)
        bytes += bigEndian(ref, 2);
    return bytes;
}
inline QByteArray bplistArray(std::initializer_list<std::uint16_t> refs) { return bplistRefs(0xA0, refs); }
// Keys first, then values.
inline QByteArray bplistDict(std::initializer_list<std::uint16_t> refs)
{
    QByteArray bytes = bplistRefs(0xD0, refs);
    // The count is of pairs, not references: six references first give 0xD6, which becomes 0xD3.
    bytes[0] = char(0xD0 | (refs.size() / 2));
    return bytes;
}
inline QByteArray bplistString(const QByteArray& ascii)
{
    if (ascii.size() < 15)
        return char(0x50 | ascii.size()) + ascii;
    // A longer text has its length in a one-byte integer after the marker: "NSKeyedArchiver", 15
    // characters, starts 5F 10 0F.
    return QByteArray(1, char(0x5F)) + char(0x10) + char(ascii.size()) + ascii;
}
inline QByteArray bplistInt(std::uint8_t value) { return QByteArray(1, char(0x10)) + char(value); }
inline QByteArray bplistUid(std::uint8_t value) { return QByteArray(1, char(0x80)) + char(value); }
inline QByteArray bplistFloat32(float value)
{
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return QByteArray(1, char(0x22)) + bigEndian(bits, 4);
}

inline QByteArray bplist(const std::vector<QByteArray>& objects, std::uint64_t top = 0)
{
    QByteArray file("bplist00");
    std::vector<std::uint64_t> offsets;
    for (const QByteArray& object : objects) {
        offsets.push_back(std::uint64_t(file.size()));
        file += object;
    }
    const std::uint64_t table = std::uint64_t(file.size());
    for (std::uint64_t offset : offsets)
        file += bigEndian(offset, 4);
    // The trailer is 32 bytes: six zeros, the two widths used above, then object count, top object
    // and table position in eight bytes each.
    file += QByteArray(6, '\0');
    file += char(4);
    file += char(2);
    file += bigEndian(objects.size(), 8) + bigEndian(top, 8) + bigEndian(table, 8);
    return file;
}

} // namespace testsupport
