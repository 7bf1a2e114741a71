#include "platform/imageio/JpegScanSplit.h"

#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

constexpr int kFastBits = 9;
// Zeros past the data, as libjpeg reads past its end. A reading ends at the
// first block that ends past the data, so that no block begun inside it reads
// beyond them: 64 codes of at most 31 bits, and the word read at the last.
constexpr std::size_t kTailBytes = 64 * 31 / 8 + 2 * sizeof(std::uint64_t);
// A reading from any bit falls in step within some dozens of units, losing
// step on the way where it meets a code the tables lack, nearly always at
// once (a photo of fine patterns lost step 67 times in a chunk, reading a
// thousandth of it in vain). A chunk whose false readings read more than a
// share of it, or lose step more often than the most, is not worth following
// on all cores.
constexpr int kMostLostSteps = 1024;
constexpr std::uint64_t kVainShare = 8;            // an eighth of the chunk
constexpr std::uint64_t kLeastVainBits = 4096 * 8; // however small the chunk
// Each task asks whether to go on every so many units.
constexpr std::size_t kUnitsBetweenAsking = 16;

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
        // A length's codes may not take the code of all ones; checked before
        // they are laid out, as more than fit would run past the table.
        if (index + count > 256 || (count > 0 && code + unsigned(count) >= (1u << length)))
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
        if (count > 0)
            out.maxCode[length] = int(code) - 1;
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

// Ends every task's reading once one gives the split up or the caller stops.
class GiveUp {
public:
    explicit GiveUp(const std::function<bool()>& stopped) : stopped_(stopped) {}

    void now() { given_.store(true, std::memory_order_relaxed); }
    bool given() const { return given_.load(std::memory_order_relaxed); }
    // Whether to end a reading at its step'th unit; asks the caller now and then.
    bool at(std::size_t step)
    {
        if (step % kUnitsBetweenAsking == 0 && stopped_ && stopped_())
            now();
        return given();
    }

private:
    const std::function<bool()>& stopped_;
    std::atomic<bool> given_ = false;
};

} // namespace

struct JpegScanSplit::Chunk {
    std::vector<Mark> marks;  // the unit starts read since the reading last lost step
    std::vector<Mark> readOn; // past the chunk's end, until it met the next chunk's reading
    std::uint64_t end = 0;
    Sums dc{};
    std::size_t met = 0; // the mark the chunk before met
    Sums dcWhereMet{};   // this chunk's sums where it met the next
};

struct JpegScanSplit::Scan {
    std::vector<HuffmanTable> tables; // each component's DC and AC tables
    std::vector<Component> blocks;    // of a unit, in order
    std::vector<int> componentOf;     // of each block
    const std::uint8_t* data = nullptr;
    std::uint64_t bits = 0; // without the tail

    // False also where it reads past the data.
    bool readUnit(std::uint64_t& at, Sums& dc) const
    {
        for (std::size_t b = 0; b < blocks.size(); ++b)
            if (!readBlock(data, at, blocks[b], dc[std::size_t(componentOf[b])]) || at > bits)
                return false;
        return true;
    }

    // Reads units from `from` on, and from the first bit after a unit it cannot
    // read, until `to`; the last chunk stops at the bits that pad the last
    // byte. False where the split is not worth going on with.
    bool readChunk(std::uint64_t from, std::uint64_t to, bool first, bool last, Chunk& chunk, GiveUp& giveUp) const
    {
        std::uint64_t at = from, readingFrom = from;
        Sums dc{};
        int lostSteps = 0;
        std::uint64_t readInVain = 0;
        const std::uint64_t mostInVain = std::max(kLeastVainBits, (to - from) / kVainShare);
        for (std::size_t step = 0; at < to; ++step) {
            if (giveUp.at(step))
                return false;
            const Mark start{at, dc};
            if (readUnit(at, dc)) {
                chunk.marks.push_back(start);
                continue;
            }
            if (last && bits - start.bit < 8) {
                at = start.bit;
                dc = start.dc;
                break;
            }
            // The reading so far was a false one; the true one never loses step.
            readInVain += at - readingFrom;
            if (first || ++lostSteps > kMostLostSteps || readInVain > mostInVain)
                return false;
            chunk.marks.clear();
            at = readingFrom = start.bit + 1;
        }
        chunk.end = at;
        chunk.dc = dc;
        return true;
    }

    // Reads on from where chunk stopped until a unit start of next's reading;
    // false where there is none, as far as next read. The next chunk reads on
    // meanwhile, into its readOn, leaving the marks read here as they are.
    bool meetNext(Chunk& chunk, Chunk& next, GiveUp& giveUp) const
    {
        std::uint64_t at = chunk.end;
        Sums dc = chunk.dc;
        std::size_t j = 0;
        for (std::size_t step = 0;; ++step) {
            while (j < next.marks.size() && next.marks[j].bit < at)
                ++j;
            if (j == next.marks.size() || giveUp.at(step))
                return false;
            if (next.marks[j].bit == at) {
                next.met = j;
                chunk.dcWhereMet = dc;
                return true;
            }
            chunk.readOn.push_back({at, dc});
            if (!readUnit(at, dc))
                return false;
        }
    }

    // Every chunk read from its own start on all cores, then each read on to
    // meet the next; false where one gave the split up or the caller stopped.
    bool readInStep(std::vector<Chunk>& chunks, std::int64_t units, GiveUp& giveUp) const
    {
        const std::size_t count = chunks.size();
        const auto chunkStart = [&](std::size_t k) { return bits / 8 * k / count * 8; };
        // Room for the marks of a chunk as dense as the scan's average, and
        // some; no more than its bits hold (a block takes two at least),
        // whatever the size claimed.
        const std::size_t marksPerChunk = std::min(std::size_t(units / std::int64_t(count) * 5 / 4) + 64,
                                                   std::size_t(bits / count / (2 * blocks.size())) + 1);
        forEachPixelTask(count, [&](std::size_t k) {
            chunks[k].marks.reserve(marksPerChunk);
            const bool last = k + 1 == count;
            if (!readChunk(chunkStart(k), last ? bits : chunkStart(k + 1), k == 0, last, chunks[k], giveUp))
                giveUp.now();
        });
        forEachPixelTask(count - 1, [&](std::size_t k) {
            if (!giveUp.given() && !meetNext(chunks[k], chunks[k + 1], giveUp))
                giveUp.now();
        });
        return !giveUp.given();
    }
};

namespace {

struct Codes {
    std::size_t length = 0; // without stuffed bytes
    qsizetype end = 0;      // in the file
};

// Copies the scan's codes into out, which holds as many bytes as the file
// from start on, without the zero bytes stuffed after 0xFF, up to the marker
// that ends them; none where a restart marker comes first.
std::optional<Codes> unstuff(const QByteArray& file, qsizetype start, std::uint8_t* out)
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
            return Codes{length, qsizetype(upTo)};
        const std::uint8_t next = bytes[upTo + 1];
        if (next != 0x00) {
            if (next >= 0xD0 && next <= 0xD7)
                return std::nullopt;
            return Codes{length, qsizetype(upTo)};
        }
        out[length++] = 0xFF;
        at = upTo + 2;
    }
    return Codes{length, qsizetype(size)};
}

// The file's segments up to and with the scan's header, without the
// application and comment segments a band does not need (the JFIF and Adobe
// ones stay: they say how the colour is stored), and where the frame is in
// them. Empty where the segments are not as libjpeg read them.
QByteArray bandHeader(const QByteArray& file, qsizetype scanStart, JpegSegment& frame)
{
    QByteArray header = file.left(2);
    frame = {};
    JpegSegmentWalk walk(QByteArrayView(file).first(scanStart));
    while (const std::optional<JpegSegment> segment = walk.next()) {
        const unsigned char marker = segment->marker;
        const bool application = marker >= 0xE1 && marker <= 0xEF && marker != 0xEE;
        if (application || marker == 0xFE)
            continue;
        if (marker == 0xC0 || marker == 0xC1)
            frame = {marker, header.size(), header.size() + segment->end - segment->start};
        header.append(file.constData() + segment->start, segment->end - segment->start);
    }
    return walk.end() == scanStart && frame.end > 0 ? header : QByteArray();
}

bool sameCodes(const JHUFF_TBL& a, const JHUFF_TBL& b)
{
    const int count = std::accumulate(a.bits + 1, a.bits + 17, 0);
    return std::equal(a.bits, a.bits + 17, b.bits)
           && std::equal(a.huffval, a.huffval + std::min(count, 256), b.huffval);
}

// The tables of each component, in the scan's order; none where a number
// names no table.
std::optional<std::vector<std::array<const JHUFF_TBL*, 2>>> tablesOf(const jpeg_decompress_struct& info)
{
    std::vector<std::array<const JHUFF_TBL*, 2>> tables;
    for (int c = 0; c < info.comps_in_scan; ++c) {
        const jpeg_component_info& component = *info.cur_comp_info[c];
        if (component.dc_tbl_no < 0 || component.dc_tbl_no >= NUM_HUFF_TBLS || component.ac_tbl_no < 0
            || component.ac_tbl_no >= NUM_HUFF_TBLS || !info.dc_huff_tbl_ptrs[component.dc_tbl_no]
            || !info.ac_huff_tbl_ptrs[component.ac_tbl_no])
            return std::nullopt;
        tables.push_back({info.dc_huff_tbl_ptrs[component.dc_tbl_no], info.ac_huff_tbl_ptrs[component.ac_tbl_no]});
    }
    return tables;
}

// Whether libjpeg can take the scan as one that a band may carry: baseline
// Huffman codes, every component in the one scan, no restart markers, no more
// blocks a unit than it decodes. Three components read with the same codes
// never split: a reading begun at a block of the second or third is as valid
// as the true one, shifted by blocks, and never meets it.
bool splittable(const jpeg_decompress_struct& info)
{
    if (info.progressive_mode || info.arith_code || info.data_precision != 8 || info.restart_interval != 0)
        return false;
    if (info.comps_in_scan != info.num_components || (info.num_components != 1 && info.num_components != 3))
        return false;
    if (info.Ss != 0 || info.Se != 63 || info.Ah != 0 || info.Al != 0)
        return false;
    int blocks = 0;
    for (int c = 0; c < info.comps_in_scan; ++c)
        blocks += info.cur_comp_info[c]->h_samp_factor * info.cur_comp_info[c]->v_samp_factor;
    // One component is one block per unit only when it is not subsampled.
    if (blocks > D_MAX_BLOCKS_IN_MCU || (info.num_components == 1 && blocks != 1))
        return false;
    const auto tables = tablesOf(info);
    return tables && (tables->size() == 1 || !std::all_of(tables->begin(), tables->end(), [&](const auto& pair) {
                          return sameCodes(*pair[0], *tables->front()[0]) && sameCodes(*pair[1], *tables->front()[1]);
                      }));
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
                                                 qsizetype chunkBytes, const std::function<bool()>& stopped)
{
    JpegScanSplit split;
    Scan scan;
    if (!split.setUp(file, info, scan))
        return std::nullopt;
    const std::size_t bytes = std::size_t(scan.bits / 8);
    std::vector<Chunk> chunks(std::max<std::size_t>(1, bytes / std::size_t(std::max<qsizetype>(chunkBytes, 1))));
    GiveUp giveUp(stopped);
    if (!scan.readInStep(chunks, std::int64_t(split.unitRows()) * split.unitsPerRow_, giveUp)
        || !split.placeRows(chunks, scan.bits))
        return std::nullopt;
    return split;
}

// The band header and the units; then the codes without their stuffed
// bytes, into memory of their own.
bool JpegScanSplit::setUp(const QByteArray& file, const jpeg_decompress_struct& info, Scan& scan)
{
    if (!splittable(info) || !info.src)
        return false;
    const qsizetype scanStart =
        qsizetype(info.src->next_input_byte - reinterpret_cast<const JOCTET*>(file.constData()));
    if (scanStart <= 0 || scanStart > file.size())
        return false;
    header_ = bandHeader(file, scanStart, frame_);
    if (header_.isEmpty() || !setUpUnits(info, scan))
        return false;
    const std::size_t room = std::size_t(file.size() - scanStart) + kTailBytes;
    data_ = {static_cast<std::uint8_t*>(newLargeBuffer(room)), MappedBytes{room}};
    const std::optional<Codes> codes = data_ ? unstuff(file, scanStart, data_.get()) : std::nullopt;
    if (!codes)
        return false;
    afterScan_ = file.mid(codes->end);
    scan.data = data();
    scan.bits = std::uint64_t(codes->length) * 8;
    return true;
}

// Each block's tables in the scan's order, what a band's first row is written
// with, and the units' place in the picture.
bool JpegScanSplit::setUpUnits(const jpeg_decompress_struct& info, Scan& scan)
{
    int maxH = 1, maxV = 1;
    for (int c = 0; c < info.comps_in_scan; ++c) {
        maxH = std::max(maxH, info.cur_comp_info[c]->h_samp_factor);
        maxV = std::max(maxV, info.cur_comp_info[c]->v_samp_factor);
    }
    const auto tables = tablesOf(info);
    scan.tables.resize(2 * tables->size()); // not to move again: the blocks point into it
    primerCodes_.resize(tables->size());
    for (std::size_t c = 0; c < tables->size(); ++c) {
        const jpeg_component_info& component = *info.cur_comp_info[c];
        HuffmanTable& dc = scan.tables[2 * c];
        HuffmanTable& ac = scan.tables[2 * c + 1];
        if (!derive((*tables)[c][0], true, dc) || !derive((*tables)[c][1], false, ac))
            return false;
        PrimerCodes& primer = primerCodes_[c];
        for (std::size_t size = 0; size < 16; ++size)
            primer.dcSize[size] = {dc.codeOf[size], dc.lengthOf[size]};
        primer.endOfBlock = {ac.codeOf[0], ac.lengthOf[0]};
        verticalContext_ = verticalContext_ || component.v_samp_factor != maxV;
        for (int b = 0; b < component.h_samp_factor * component.v_samp_factor; ++b) {
            scan.blocks.push_back({&dc, &ac});
            scan.componentOf.push_back(int(c));
        }
    }
    blockComponents_ = scan.componentOf;
    unitHeight_ = 8 * maxV;
    unitsPerRow_ = int((info.image_width + 8 * JDIMENSION(maxH) - 1) / (8 * JDIMENSION(maxH)));
    height_ = int(info.image_height);
    rowStarts_.resize(std::size_t((std::int64_t(height_) + unitHeight_ - 1) / unitHeight_) + 1);
    return true;
}

// Each unit's place in the picture from the counts before it: the rows' starts.
bool JpegScanSplit::placeRows(const std::vector<Chunk>& chunks, std::uint64_t endBit)
{
    const std::int64_t units = std::int64_t(unitRows()) * unitsPerRow_;
    std::int64_t unit = 0;
    Sums before{}; // the DC sums of the units before the chunk's first in step
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        const Chunk& chunk = chunks[k];
        const Sums& origin = chunk.marks.empty() ? chunk.dc : chunk.marks[chunk.met].dc;
        const auto absolute = [&](const Sums& dc) {
            std::array<std::int16_t, 3> value{};
            for (std::size_t c = 0; c < 3; ++c)
                value[c] = std::int16_t(before[c] + dc[c] - origin[c]);
            return value;
        };
        const bool last = k + 1 == chunks.size();
        Mark end{chunk.end, chunk.dc};
        for (const std::vector<Mark>* marks : {&chunk.marks, &chunk.readOn}) {
            for (std::size_t m = marks == &chunk.marks ? chunk.met : 0; m < marks->size(); ++m, ++unit) {
                const Mark& mark = (*marks)[m];
                if (unit == units && last && endBit - mark.bit < 8) {
                    end = mark; // units read from the padding bits, as zeros may give
                    break;
                }
                if (unit >= units)
                    return false;
                if (unit % unitsPerRow_ == 0)
                    rowStarts_[std::size_t(unit / unitsPerRow_)] = {mark.bit, absolute(mark.dc)};
            }
        }
        const std::array<std::int16_t, 3> after = absolute(last ? end.dc : chunk.dcWhereMet);
        for (std::size_t c = 0; c < 3; ++c)
            before[c] = std::uint16_t(after[c]);
        if (last) {
            if (unit != units || end.bit > endBit)
                return false;
            rowStarts_.back() = {end.bit, after};
        }
    }
    return true;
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
        // Only -32768 is 16 bits wide, and no table codes such a size.
        const int width = int(std::bit_width(unsigned(std::abs(left))));
        const bool codedWidth = width < 16 && coded[std::size_t(width)];
        int below = std::min(width - 1, 15), above = width + 1;
        while (below > 0 && !coded[std::size_t(below)])
            --below;
        while (above < 16 && !coded[std::size_t(above)])
            ++above;
        if (steps.size() == most)
            return std::nullopt;
        if (codedWidth)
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
    band.after_ = QByteArrayView("\xFF\xD9", 2);
    band.at_ = rowStarts_[std::size_t(from)].bit;
    band.end_ = rowStarts_[std::size_t(to)].bit;
    QByteArray header = header_;
    if (!JpegSetFrameHeight(header, frame_, height))
        return std::nullopt;
    band.out_.bytes.assign(header.cbegin(), header.cend());
    if (primer && !writePrimer(band.out_, rowStarts_[std::size_t(from)].dc))
        return std::nullopt;
    return band;
}

std::optional<JpegScanSplit::BandFile> JpegScanSplit::firstRowThenEnd() const
{
    std::optional<BandFile> band = this->band(0, 1);
    if (band)
        band->after_ = afterScan_;
    return band;
}

std::span<const std::uint8_t> JpegScanSplit::BandFile::next()
{
    // The header and the first row come out as they were made; then the codes
    // a piece at a time, and the end.
    constexpr std::uint64_t kPieceBits = std::uint64_t(64 * 1024) * 8;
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
        out_.bytes.insert(out_.bytes.end(), after_.begin(), after_.end());
        ended_ = true;
    }
    return out_.bytes;
}
