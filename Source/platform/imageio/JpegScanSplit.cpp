#include "platform/imageio/JpegScanSplit.h"

#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFastBits = 9;
// Zeros past the data, as libjpeg reads past its end: enough that a unit begun
// inside the data never reads beyond them (ten blocks of 64 codes of 31 bits).
constexpr std::size_t kTailBytes = 4096;

// Huffman decoding as libjpeg derives it from a table, refusing what it refuses.
struct HuffmanTable {
    std::array<std::uint16_t, 1 << kFastBits> fast{}; // length << 8 | symbol; 0 where the code is longer
    std::array<std::int32_t, 17> maxCode{};
    std::array<std::int32_t, 17> valueOffset{};
    std::array<std::uint8_t, 256> values{};
    std::array<std::uint16_t, 256> codeOf{};
    std::array<std::uint8_t, 256> lengthOf{}; // 0: no code for the symbol
};

bool derive(const JHUFF_TBL* table, bool dc, HuffmanTable& out)
{
    if (!table)
        return false;
    out.maxCode.fill(-1);
    unsigned code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = table->bits[length];
        if (index + count > 256)
            return false;
        out.valueOffset[length] = index - int(code);
        for (int i = 0; i < count; ++i, ++index, ++code) {
            const std::uint8_t symbol = table->huffval[index];
            if (dc && symbol > 15)
                return false;
            out.values[std::size_t(index)] = symbol;
            if (out.lengthOf[symbol] == 0) {
                out.codeOf[symbol] = std::uint16_t(code);
                out.lengthOf[symbol] = std::uint8_t(length);
            }
            if (length <= kFastBits) {
                const int spare = kFastBits - length;
                for (unsigned tail = 0; tail < (1u << spare); ++tail)
                    out.fast[(code << spare) | tail] = std::uint16_t(length << 8 | symbol);
            }
        }
        if (count > 0) {
            // A length's codes may not take the code of all ones.
            if (code >= (1u << length))
                return false;
            out.maxCode[length] = int(code) - 1;
        }
        code <<= 1;
    }
    return true;
}

// The 64 bits from bit `at` on, the first in the top bit.
inline std::uint64_t bitsAt(const std::uint8_t* data, std::uint64_t at)
{
    std::uint64_t word;
    std::memcpy(&word, data + (at >> 3), sizeof word);
    return qFromBigEndian(word) << (at & 7);
}

// The symbol whose code starts the bits, and the code's length; length 0 for none.
inline int decodeSymbol(const HuffmanTable& table, std::uint64_t bits, int& length)
{
    if (const std::uint16_t fast = table.fast[bits >> (64 - kFastBits)]) {
        length = fast >> 8;
        return fast & 0xFF;
    }
    for (int l = kFastBits + 1; l <= 16; ++l) {
        const auto code = std::int32_t(bits >> (64 - l));
        if (code <= table.maxCode[l]) {
            length = l;
            return table.values[std::size_t(code + table.valueOffset[l])];
        }
    }
    length = 0;
    return 0;
}

struct Component {
    const HuffmanTable* dc;
    const HuffmanTable* ac;
};

// Reads one block's codes from bit `at` on, as libjpeg does, adding its DC
// difference to dc; false at a code the tables lack.
inline bool readBlock(const std::uint8_t* data, std::uint64_t& at, const Component& component, std::uint16_t& dc)
{
    std::uint64_t bits = bitsAt(data, at);
    int length = 0;
    const int size = decodeSymbol(*component.dc, bits, length);
    if (length == 0)
        return false;
    if (size > 0) {
        const auto value = std::int32_t((bits << length) >> (64 - size));
        dc = std::uint16_t(dc + (value < (1 << (size - 1)) ? value - (1 << size) + 1 : value));
    }
    at += std::uint64_t(length + size);
    for (int k = 1; k < 64; ++k) {
        bits = bitsAt(data, at);
        const int symbol = decodeSymbol(*component.ac, bits, length);
        if (length == 0)
            return false;
        const int run = symbol >> 4, size = symbol & 15;
        at += std::uint64_t(length + size);
        if (size > 0)
            k += run;
        else if (run != 15)
            break;
        else
            k += 15;
    }
    return true;
}

// The DC differences read so far, per component. libjpeg keeps a block's DC
// value in 16 bits, so the sums need no more.
using Sums = std::array<std::uint16_t, 3>;

// A unit's start as a chunk's reading met it.
struct Mark {
    std::uint64_t bit;
    Sums dc;
};

struct Scan {
    std::vector<Component> blocks; // of a unit, in order
    std::vector<int> componentOf;  // of each block
    const std::uint8_t* data = nullptr;
    std::uint64_t bits = 0; // without the tail

    bool readUnit(std::uint64_t& at, Sums& dc) const
    {
        for (std::size_t b = 0; b < blocks.size(); ++b)
            if (!readBlock(data, at, blocks[b], dc[std::size_t(componentOf[b])]))
                return false;
        return true;
    }

    // Only the ones an encoder pads the last byte with are left.
    bool atPadding(std::uint64_t at) const
    {
        const std::uint64_t left = bits - at;
        return left < 8 && (bitsAt(data, at) >> (64 - left)) == (std::uint64_t(1) << left) - 1;
    }
};

// One chunk's reading: the unit starts it met, from its start or the first bit
// after a code the tables lack, and where it stopped.
struct Chunk {
    std::vector<Mark> marks;
    std::vector<Mark> readOn; // past the chunk's end, until it met the next chunk's reading
    std::size_t inStep = 0;   // marks before this one were read before the last lost step
    std::uint64_t end = 0;
    Sums dc{};
    std::size_t met = 0; // the mark the chunk before met
    Sums dcWhereMet{};   // this chunk's sums where it met the next
    bool ok = true;
};

void readChunk(const Scan& scan, std::uint64_t from, std::uint64_t to, bool first, bool last, Chunk& chunk)
{
    std::uint64_t at = from;
    Sums dc{};
    while (at < to && !(last && scan.atPadding(at))) {
        chunk.marks.push_back({at, dc});
        if (!scan.readUnit(at, dc)) {
            if (first) {
                chunk.ok = false;
                return;
            }
            at = chunk.marks.back().bit + 1;
            chunk.inStep = chunk.marks.size();
        }
    }
    chunk.end = at;
    chunk.dc = dc;
}

// Reads on from where chunk stopped until a unit start of next's reading in
// step; false where there is none. The next chunk reads on meanwhile, into its
// readOn, leaving the marks read here as they are.
bool meetNext(const Scan& scan, Chunk& chunk, Chunk& next)
{
    std::uint64_t at = chunk.end;
    Sums dc = chunk.dc;
    std::size_t j = next.inStep;
    for (;;) {
        while (j < next.marks.size() && next.marks[j].bit < at)
            ++j;
        if (j == next.marks.size())
            return false;
        if (next.marks[j].bit == at) {
            next.met = j;
            chunk.dcWhereMet = dc;
            return true;
        }
        chunk.readOn.push_back({at, dc});
        if (!scan.readUnit(at, dc))
            return false;
    }
}

// Copies the scan's codes into out, which holds as many bytes as the file
// from start on, without the zero bytes stuffed after 0xFF, up to the marker
// that ends them; their length, or none where a restart marker comes first.
std::optional<std::size_t> unstuff(const QByteArray& file, qsizetype start, std::uint8_t* out)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData());
    const std::size_t size = std::size_t(file.size());
    std::size_t length = 0;
    for (std::size_t at = std::size_t(start); at < size;) {
        const auto* ff = static_cast<const std::uint8_t*>(std::memchr(bytes + at, 0xFF, size - at));
        const std::size_t upTo = ff ? std::size_t(ff - bytes) : size;
        std::memcpy(out + length, bytes + at, upTo - at);
        length += upTo - at;
        if (upTo + 1 >= size)
            break;
        const std::uint8_t next = bytes[upTo + 1];
        if (next != 0x00) {
            if (next >= 0xD0 && next <= 0xD7)
                return std::nullopt;
            break;
        }
        out[length++] = 0xFF;
        at = upTo + 2;
    }
    return length;
}

// The file's segments up to and with the scan's header, without the
// application and comment segments a band does not need (the JFIF and Adobe
// ones stay: they say how the colour is stored); heightField is where the
// frame's height is. Empty where the segments are not as libjpeg read them.
QByteArray bandHeader(const QByteArray& file, qsizetype scanStart, qsizetype& heightField)
{
    QByteArray header = file.left(2);
    heightField = 0;
    for (qsizetype at = 2; at < scanStart;) {
        while (at + 1 < scanStart && uchar(file[at]) == 0xFF && uchar(file[at + 1]) == 0xFF)
            ++at; // fill bytes
        if (at + 4 > scanStart || uchar(file[at]) != 0xFF)
            return {};
        const uchar marker = uchar(file[at + 1]);
        const qsizetype end = at + 2 + (qsizetype(uchar(file[at + 2])) << 8 | uchar(file[at + 3]));
        if (end > scanStart)
            return {};
        const bool application = marker >= 0xE1 && marker <= 0xEF && marker != 0xEE;
        if (!application && marker != 0xFE) {
            if (marker == 0xC0 || marker == 0xC1)
                heightField = header.size() + 5;
            header.append(file.constData() + at, end - at);
        }
        at = end;
    }
    return heightField > 0 ? header : QByteArray();
}

// Whether libjpeg can take the scan as one that a band may carry: baseline
// Huffman codes, every component in the one scan, no restart markers.
bool splittable(const jpeg_decompress_struct& info)
{
    if (info.progressive_mode || info.arith_code || info.data_precision != 8 || info.restart_interval != 0)
        return false;
    if (info.comps_in_scan != info.num_components || (info.num_components != 1 && info.num_components != 3))
        return false;
    if (info.Ss != 0 || info.Se != 63 || info.Ah != 0 || info.Al != 0)
        return false;
    // One component is one block per unit only when it is not subsampled.
    return info.num_components == 3 || (info.comp_info[0].h_samp_factor == 1 && info.comp_info[0].v_samp_factor == 1);
}

} // namespace

void JpegScanSplit::MappedBytes::operator()(std::uint8_t* bytes) const { releaseLargeBuffer(bytes, size); }

void JpegScanSplit::BitWriter::put(std::uint32_t bits, int count)
{
    pending_ = (pending_ << count) | (bits & ((std::uint64_t(1) << count) - 1));
    filled_ += count;
    while (filled_ >= 8) {
        filled_ -= 8;
        const auto byte = std::uint8_t(pending_ >> filled_);
        bytes.push_back(byte);
        if (byte == 0xFF)
            bytes.push_back(0);
    }
}

void JpegScanSplit::BitWriter::copy(const std::uint8_t* data, std::uint64_t from, std::uint64_t to)
{
    for (; from + 32 <= to; from += 32)
        put(std::uint32_t(bitsAt(data, from) >> 32), 32);
    if (from < to)
        put(std::uint32_t(bitsAt(data, from) >> (64 - (to - from))), int(to - from));
}

void JpegScanSplit::BitWriter::finish()
{
    if (filled_ > 0)
        put((1u << (8 - filled_)) - 1, 8 - filled_);
}

std::optional<JpegScanSplit> JpegScanSplit::find(const QByteArray& file, const jpeg_decompress_struct& info,
                                                 qsizetype chunkBytes)
{
    if (!splittable(info) || !info.src)
        return std::nullopt;
    JpegScanSplit split;
    const qsizetype scanStart =
        qsizetype(info.src->next_input_byte - reinterpret_cast<const JOCTET*>(file.constData()));
    if (scanStart <= 0 || scanStart > file.size())
        return std::nullopt;
    split.header_ = bandHeader(file, scanStart, split.heightField_);
    const std::size_t room = std::size_t(file.size() - scanStart) + kTailBytes;
    split.data_ = {static_cast<std::uint8_t*>(newLargeBuffer(room)), MappedBytes{room}};
    const std::optional<std::size_t> dataBytes =
        split.data_ ? unstuff(file, scanStart, split.data_.get()) : std::nullopt;
    if (split.header_.isEmpty() || !dataBytes)
        return std::nullopt;

    // The tables and each block's component, in the scan's order.
    std::vector<HuffmanTable> tables(std::size_t(2 * info.comps_in_scan));
    Scan scan;
    split.primerCodes_.resize(std::size_t(info.comps_in_scan));
    int maxH = 1, maxV = 1;
    for (int c = 0; c < info.comps_in_scan; ++c) {
        maxH = std::max(maxH, info.cur_comp_info[c]->h_samp_factor);
        maxV = std::max(maxV, info.cur_comp_info[c]->v_samp_factor);
    }
    for (int c = 0; c < info.comps_in_scan; ++c) {
        const jpeg_component_info& component = *info.cur_comp_info[c];
        HuffmanTable& dc = tables[std::size_t(2 * c)];
        HuffmanTable& ac = tables[std::size_t(2 * c + 1)];
        if (component.dc_tbl_no < 0 || component.dc_tbl_no >= NUM_HUFF_TBLS || component.ac_tbl_no < 0
            || component.ac_tbl_no >= NUM_HUFF_TBLS || !derive(info.dc_huff_tbl_ptrs[component.dc_tbl_no], true, dc)
            || !derive(info.ac_huff_tbl_ptrs[component.ac_tbl_no], false, ac))
            return std::nullopt;
        PrimerCodes& primer = split.primerCodes_[std::size_t(c)];
        for (std::size_t size = 0; size < 16; ++size)
            primer.dcSize[size] = {dc.codeOf[size], dc.lengthOf[size]};
        primer.endOfBlock = {ac.codeOf[0], ac.lengthOf[0]};
        split.verticalContext_ = split.verticalContext_ || component.v_samp_factor != maxV;
        for (int b = 0; b < component.h_samp_factor * component.v_samp_factor; ++b) {
            scan.blocks.push_back({&dc, &ac});
            scan.componentOf.push_back(c);
        }
    }
    split.blockComponents_ = scan.componentOf;
    split.unitHeight_ = 8 * maxV;
    split.unitsPerRow_ = int((info.image_width + 8 * JDIMENSION(maxH) - 1) / (8 * JDIMENSION(maxH)));
    split.height_ = int(info.image_height);
    const std::int64_t unitRows = (std::int64_t(info.image_height) + split.unitHeight_ - 1) / split.unitHeight_;
    const std::int64_t units = unitRows * split.unitsPerRow_;
    scan.data = split.data();
    scan.bits = std::uint64_t(*dataBytes) * 8;

    // Every chunk read from its own start, then read on to meet the next.
    const std::size_t count = std::max<std::size_t>(1, *dataBytes / std::size_t(std::max<qsizetype>(chunkBytes, 1)));
    std::vector<Chunk> chunks(count);
    const auto chunkStart = [&](std::size_t k) { return std::uint64_t(*dataBytes * k / count) * 8; };
    // Room for the marks of a chunk as dense as the scan's average, and some.
    const std::size_t marksPerChunk = std::size_t(units / std::int64_t(count) * 5 / 4) + 64;
    forEachPixelTask(count, [&](std::size_t k) {
        chunks[k].marks.reserve(marksPerChunk);
        readChunk(scan, chunkStart(k), k + 1 == count ? scan.bits : chunkStart(k + 1), k == 0, k + 1 == count,
                  chunks[k]);
    });
    std::atomic<bool> inStep = std::all_of(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.ok; });
    if (inStep)
        forEachPixelTask(count - 1, [&](std::size_t k) {
            if (!meetNext(scan, chunks[k], chunks[k + 1]))
                inStep = false;
        });
    if (!inStep)
        return std::nullopt;

    // Each unit's place in the picture from the counts before it; the rows' starts.
    split.rowStarts_.resize(std::size_t(unitRows) + 1);
    std::int64_t unit = 0;
    Sums before{}; // the DC sums of the units before the chunk's first in step
    for (std::size_t k = 0; k < count; ++k) {
        const Chunk& chunk = chunks[k];
        if (chunk.met < chunk.inStep)
            return std::nullopt;
        const Sums& origin = chunk.marks.empty() ? chunk.dc : chunk.marks[chunk.met].dc;
        const auto absolute = [&](const Sums& dc) {
            std::array<std::int16_t, 3> value{};
            for (std::size_t c = 0; c < 3; ++c)
                value[c] = std::int16_t(before[c] + dc[c] - origin[c]);
            return value;
        };
        for (const std::vector<Mark>* marks : {&chunk.marks, &chunk.readOn}) {
            for (std::size_t m = marks == &chunk.marks ? chunk.met : 0; m < marks->size(); ++m, ++unit) {
                if (unit >= units)
                    return std::nullopt;
                const Mark& mark = (*marks)[m];
                if (unit % split.unitsPerRow_ == 0)
                    split.rowStarts_[std::size_t(unit / split.unitsPerRow_)] = {mark.bit, absolute(mark.dc)};
            }
        }
        const bool last = k + 1 == count;
        const std::array<std::int16_t, 3> after = absolute(last ? chunk.dc : chunk.dcWhereMet);
        for (std::size_t c = 0; c < 3; ++c)
            before[c] = std::uint16_t(after[c]);
        if (last) {
            if (unit != units || chunk.end > scan.bits)
                return std::nullopt;
            split.rowStarts_.back() = {chunk.end, after};
        }
    }
    return split;
}

namespace {

// DC differences that add up to value, each of a size the table has a code
// for: the value itself where it has, else steps of the nearest sizes it has.
// None where they do not reach it in `most` steps.
std::optional<std::vector<int>> differencesTo(int value, const std::array<bool, 16>& coded, std::size_t most)
{
    std::vector<int> steps;
    for (int left = value; left != 0; left -= steps.back()) {
        const int sign = left < 0 ? -1 : 1;
        const int width = int(std::bit_width(unsigned(std::abs(left))));
        int below = width - 1, above = width + 1;
        while (below > 0 && !coded[std::size_t(below)])
            --below;
        while (above < 16 && !coded[std::size_t(above)])
            ++above;
        if (steps.size() == most)
            return std::nullopt;
        if (coded[std::size_t(width)])
            steps.push_back(left);
        else if (below > 0)
            steps.push_back(sign * ((1 << below) - 1)); // the largest of a smaller size
        else if (above < 16)
            steps.push_back(sign * (1 << (above - 1))); // the smallest of a larger size, past it
        else
            return std::nullopt;
    }
    return steps;
}

} // namespace

bool JpegScanSplit::writePrimer(BitWriter& out, const std::array<std::int16_t, 3>& dc) const
{
    // Each component's blocks of the row carry its value, a step each.
    std::vector<std::vector<int>> steps;
    for (std::size_t c = 0; c < primerCodes_.size(); ++c) {
        const PrimerCodes& codes = primerCodes_[c];
        std::array<bool, 16> coded{};
        for (std::size_t size = 0; size < 16; ++size)
            coded[size] = codes.dcSize[size].length > 0;
        const std::size_t blocks = std::size_t(unitsPerRow_)
                                   * std::size_t(std::count(blockComponents_.begin(), blockComponents_.end(), int(c)));
        auto differences = differencesTo(dc[c], coded, blocks);
        if (!differences || !coded[0] || codes.endOfBlock.length == 0)
            return false;
        std::reverse(differences->begin(), differences->end());
        steps.push_back(std::move(*differences));
    }
    const auto put = [&out](Code code) { out.put(code.bits, code.length); };
    for (int unit = 0; unit < unitsPerRow_; ++unit) {
        for (const int c : blockComponents_) {
            std::vector<int>& left = steps[std::size_t(c)];
            const int value = left.empty() ? 0 : left.back();
            if (!left.empty())
                left.pop_back();
            const int size = std::bit_width(unsigned(std::abs(value)));
            put(primerCodes_[std::size_t(c)].dcSize[std::size_t(size)]);
            if (size > 0)
                out.put(std::uint32_t(value < 0 ? value - 1 : value), size);
            put(primerCodes_[std::size_t(c)].endOfBlock);
        }
    }
    return true;
}

std::optional<JpegScanSplit::BandFile> JpegScanSplit::band(int first, int last) const
{
    if (first < 0 || last > unitRows() || first >= last)
        return std::nullopt;
    // Rows upsampled from the rows around them need their neighbours' units.
    const int from = verticalContext_ && first > 0 ? first - 1 : first;
    const int to = verticalContext_ && last < unitRows() ? last + 1 : last;
    const bool primer = from > 0;
    BandFile band;
    band.skippedRows_ = (primer ? unitHeight_ : 0) + (first - from) * unitHeight_;
    const int height = (primer ? unitHeight_ : 0) + std::min(to * unitHeight_, height_) - from * unitHeight_;
    band.data_ = data();
    band.at_ = rowStarts_[std::size_t(from)].bit;
    band.end_ = rowStarts_[std::size_t(to)].bit;
    std::vector<std::uint8_t>& bytes = band.out_.bytes;
    bytes.assign(header_.cbegin(), header_.cend());
    bytes[std::size_t(heightField_)] = std::uint8_t(height >> 8);
    bytes[std::size_t(heightField_ + 1)] = std::uint8_t(height & 0xFF);
    if (primer && !writePrimer(band.out_, rowStarts_[std::size_t(from)].dc))
        return std::nullopt;
    return band;
}

std::span<const std::uint8_t> JpegScanSplit::BandFile::next()
{
    // The header and the first row come out as they were made; then the codes
    // a piece at a time, and the end.
    constexpr std::uint64_t kPieceBits = std::uint64_t(64) << 13;
    if (!started_) {
        started_ = true;
        return out_.bytes;
    }
    out_.bytes.clear();
    if (ended_)
        return {};
    const std::uint64_t to = std::min(end_, at_ + kPieceBits);
    out_.copy(data_, at_, to);
    at_ = to;
    if (at_ == end_) {
        out_.finish();
        out_.bytes.insert(out_.bytes.end(), {0xFF, 0xD9});
        ended_ = true;
    }
    return out_.bytes;
}
