#pragma once
// A baseline JPEG's one scan cut into bands of whole rows of coding units,
// each a JPEG file of its own that libjpeg decodes to exactly the rows it
// gives for the whole file, so that the bands decode on all cores.
//
// libjpeg follows a scan's Huffman codes from start to end on one core, and
// that is most of a large photo's decode. Read from any bit, the codes fall
// back in step with the true reading within some dozens of units, so the scan
// is read in chunks on all cores, each from its own start, reading on past its
// end until it meets a unit start of the next chunk's reading: from there on
// the next chunk's reading is the true one. A band's file holds the file's
// tables, one row of units whose DC values are those the band's codes carry
// on from, and the band's codes.

#include "platform/imageio/JpegLibrary.h"
#include "platform/imageio/JpegSegments.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class JpegScanSplit {
public:
    // For the file whose header libjpeg has read into info, up to its scan.
    // None where the file is not one Huffman-coded baseline scan of one or
    // three components without restart markers, where its codes cannot be
    // followed from start to end, or once stopped() is true (asked often, from
    // all cores at once): libjpeg then reads it as a whole. Each task reads
    // about chunkBytes of the scan; one whose false readings read much of it
    // in vain gives the split up.
    static std::optional<JpegScanSplit> find(const QByteArray& file, const jpeg_decompress_struct& info,
                                             qsizetype chunkBytes, const std::function<bool()>& stopped = {});

    int unitRows() const { return int(rowStarts_.size()) - 1; }
    int unitHeight() const { return unitHeight_; }

private:
    // Writes bits into bytes as a scan holds them, a zero byte after each 0xFF.
    class BitWriter {
    public:
        std::vector<std::uint8_t> bytes;
        // Up to 32 bits, the first in the top bit of the count.
        void put(std::uint32_t bits, int count);
        void copy(const std::uint8_t* data, std::uint64_t from, std::uint64_t to);
        // Pads the last byte with ones, as an encoder does.
        void finish();

    private:
        std::uint64_t pending_ = 0;
        int filled_ = 0;
    };

public:
    // One band's JPEG file, made a piece at a time as libjpeg reads it: the
    // tables, one row of units carrying the DC values the band's codes start
    // from, and the codes.
    class BandFile {
    public:
        int skippedRows() const { return skippedRows_; } // decoded before the band's first row
        // The file's next bytes, valid until the next call; empty at its end.
        std::span<const std::uint8_t> next();

    private:
        friend class JpegScanSplit;
        const std::uint8_t* data_ = nullptr;
        std::uint64_t at_ = 0, end_ = 0; // the codes still to come
        QByteArrayView after_;           // what follows them
        BitWriter out_;
        bool started_ = false, ended_ = false;
        int skippedRows_ = 0;
    };
    // Pixel rows [first, last) * unitHeight() of the picture (the last band
    // ends at the picture's last row); none where the table has no code for
    // a DC value the band starts from.
    std::optional<BandFile> band(int first, int last) const;
    // The first row's band followed by what follows the scan in the file, so
    // that libjpeg, reading that to its end, judges it as in the whole file.
    std::optional<BandFile> firstRowThenEnd() const;

private:
    struct RowStart {
        std::uint64_t bit;              // in the scan's data without stuffed bytes
        std::array<std::int16_t, 3> dc; // the DC values the row's codes carry on from
    };
    struct Code {
        std::uint16_t bits = 0;
        std::uint8_t length = 0; // 0: the table has none
    };
    // What a band's first row of units is written with, per component.
    struct PrimerCodes {
        std::array<Code, 16> dcSize; // for each size of DC difference
        Code endOfBlock;
    };
    // The scan's codes in memory mapped for them alone, so that its size
    // leaves the allocator's later choices alone.
    struct MappedBytes {
        void operator()(std::uint8_t* bytes) const;
        std::size_t size; // zero where the pointer is default-made
    };

    struct Scan;  // the codes and how a unit of them reads
    struct Chunk; // one task's reading of them

    JpegScanSplit() = default;
    bool setUp(const QByteArray& file, const jpeg_decompress_struct& info, Scan& scan);
    bool setUpUnits(const jpeg_decompress_struct& info, Scan& scan);
    bool placeRows(const std::vector<Chunk>& chunks, std::uint64_t endBit);
    bool writePrimer(BitWriter& out, const std::array<std::int16_t, 3>& dc) const;
    const std::uint8_t* data() const { return data_.get(); }

    QByteArray header_;                                 // the tables and the frame, ending with the scan's header
    JpegSegment frame_;                                 // in header_
    std::unique_ptr<std::uint8_t[], MappedBytes> data_; // the scan's codes, stuffed bytes taken out
    QByteArray afterScan_;                              // the file from the marker that ends them
    std::vector<RowStart> rowStarts_;                   // each row of units, and the end
    std::vector<int> blockComponents_;                  // of each block of a unit
    std::vector<PrimerCodes> primerCodes_;
    int unitsPerRow_ = 0;
    int unitHeight_ = 0;
    int height_ = 0;
    bool verticalContext_ = false; // a component is upsampled from the rows around it
};
