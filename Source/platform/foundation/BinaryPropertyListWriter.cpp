/*
 * Objects are appended one after another to a single buffer, and the start offset of each goes
 * into a table, so a Ref is an index into that table. A container holds Refs only, which is why
 * its children are written before it. beginData and endData enclose a payload that the caller
 * fills in place; an object written between the two would be cut off by endData. finish adds the
 * offset table and the trailer and moves the buffer out, so it is the last call on a writer.
 */
#include "platform/foundation/BinaryPropertyListWriter.h"

#include <QString>

#include <bit>
#include <cstring>
#include <limits>

namespace propertylist {
namespace {

// refs writes this width and finish declares it in the trailer; the two must agree or no reference
// can be read back.
constexpr int kRefWidth = 4;

// The smallest of 1, 2, 4 and 8 bytes that holds the value.
int widthFor(std::uint64_t value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFF)
        return 4;
    return 8;
}

// Markers give an integer's size as a power of two: 8 bytes become 3, and 16 bytes, the remaining
// case, become 4.
int log2Width(int width) { return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : width == 8 ? 3 : 4; }

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

BinaryPropertyListWriter::BinaryPropertyListWriter(qsizetype expectedBytes)
{
    out_.reserve(expectedBytes + 64);
    out_.append("bplist00");
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::begin()
{
    // The offset is taken before the object's first byte, so this call has to precede the marker.
    offsets_.push_back(std::uint64_t(out_.size()));
    return Ref(offsets_.size() - 1);
}

void BinaryPropertyListWriter::bigEndian(std::uint64_t value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out_.append(char((value >> shift) & 0xFF));
}

// A marker with its count in the low nibble, or 0xF and the count as an integer object.
void BinaryPropertyListWriter::marker(unsigned type, std::uint64_t count)
{
    // Type 5 with count 14 gives the single byte 0x5E; count 15 gives 0x5F 0x10 0x0F, and count
    // 300 gives 0x5F 0x11 0x01 0x2C.
    if (count < 0xF) {
        out_.append(char((type << 4) | count));
        return;
    }
    out_.append(char((type << 4) | 0xF));
    const int width = widthFor(count);
    out_.append(char(0x10 | log2Width(width)));
    bigEndian(count, width);
}

void BinaryPropertyListWriter::refs(const std::vector<Ref>& list)
{
    for (const Ref ref : list)
        bigEndian(ref, kRefWidth);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::boolean(bool value)
{
    const Ref ref = begin();
    out_.append(char(value ? 0x09 : 0x08));
    return ref;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::integer(std::uint64_t value, bool negative)
{
    const Ref ref = begin();
    // Eight bytes are read as signed: larger values take sixteen.
    const int width = negative                                                          ? 8
                      : value > std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? 16
                                                                                        : widthFor(value);
    out_.append(char(0x10 | log2Width(width)));
    // The upper half is zero, so 2^63 reads as a positive number; the value itself fills the lower
    // eight bytes.
    if (width == 16)
        bigEndian(0, 8);
    bigEndian(value, std::min(width, 8));
    return ref;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::real(double value)
{
    const Ref ref = begin();
    out_.append(char(0x23));
    // The bits of the double are kept as they are; the 3 in the marker stands for 2^3 bytes.
    bigEndian(std::bit_cast<std::uint64_t>(value), 8);
    return ref;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::string(QByteArrayView utf8)
{
    const Ref ref = begin();
    if (isAscii(utf8)) {
        marker(0x5, std::uint64_t(utf8.size()));
        out_.append(utf8);
        return ref;
    }
    const QString text = QString::fromUtf8(utf8);
    // The count is in UTF-16 units, not bytes or characters: a character outside the basic plane
    // counts as two.
    marker(0x6, std::uint64_t(text.size()));
    for (const QChar unit : text)
        bigEndian(unit.unicode(), 2);
    return ref;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::uid(std::uint64_t value)
{
    const Ref ref = begin();
    const int width = widthFor(value);
    // Here the low nibble is the width minus one, not a power of two: 300 gives 0x81 0x01 0x2C.
    out_.append(char(0x80 | (width - 1)));
    bigEndian(value, width);
    return ref;
}

char* BinaryPropertyListWriter::beginData(qsizetype maxSize)
{
    dataAt_ = out_.size();
    // The count is patched in by endData, always eight bytes wide.
    out_.append(char(0x4F));
    out_.append(char(0x13));
    bigEndian(0, 8);
    out_.resize(out_.size() + maxSize);
    // The ten bytes skipped are the two markers and the eight-byte count. The pointer holds only
    // until the buffer is next changed.
    return out_.data() + dataAt_ + 10;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::endData(qsizetype size)
{
    offsets_.push_back(std::uint64_t(dataAt_));
    // Drops the unfilled tail; size must not exceed the maxSize given to beginData.
    out_.truncate(dataAt_ + 10 + size);
    for (int i = 0; i < 8; ++i)
        out_[dataAt_ + 2 + i] = char((std::uint64_t(size) >> (56 - 8 * i)) & 0xFF);
    return Ref(offsets_.size() - 1);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::array(const std::vector<Ref>& items)
{
    const Ref ref = begin();
    marker(0xA, items.size());
    refs(items);
    return ref;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::dictionary(const std::vector<Ref>& keys,
                                                                   const std::vector<Ref>& values)
{
    const Ref ref = begin();
    // One count serves both lists, so keys and values must be equally long and in matching order.
    marker(0xD, keys.size());
    refs(keys);
    refs(values);
    return ref;
}

QByteArray BinaryPropertyListWriter::finish(Ref top)
{
    const std::uint64_t tableAt = std::uint64_t(out_.size());
    // The table starts after every object, so a width that holds its start holds each offset too.
    const int offsetWidth = widthFor(tableAt);
    for (const std::uint64_t offset : offsets_)
        bigEndian(offset, offsetWidth);
    // The trailer is 32 bytes: six zeros, the two widths, then object count, top object and table
    // start in eight bytes each.
    out_.append(QByteArray(6, '\0'));
    out_.append(char(offsetWidth));
    out_.append(char(kRefWidth));
    bigEndian(offsets_.size(), 8);
    bigEndian(top, 8);
    bigEndian(tableAt, 8);
    return std::move(out_);
}

} // namespace propertylist
