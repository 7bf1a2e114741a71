// A walk over a binary property list that checks every offset, count and
// reference before libplist builds a tree from it: libplist recurses once per
// level and copies shared objects, so deep or self-referring lists exhaust it.

#include "platform/foundation/PropertyList.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace propertylist {
namespace {

// Decodes the trailer first, because every later offset calculation relies on its widths, object
// count and table position. From the top object, an explicit stack then follows references; each
// visit finds the object through the offset table, checks its marker and body, and yields the
// references to visit next. An empty string means the list passed, otherwise the text describes
// the first problem met. Objects that cannot be reached from the top are not examined.
constexpr std::uint64_t kHeaderSize = 8;
constexpr std::uint64_t kTrailerSize = 32;

struct Trailer {
    unsigned offsetSize = 0;
    unsigned refSize = 0;
    std::uint64_t count = 0;
    std::uint64_t top = 0;
    std::uint64_t tableOffset = 0;
};

// The body of an object: where its references start and how many there are.
struct Extent {
    std::uint64_t refsAt = 0;
    std::uint64_t refCount = 0;
};

class BinaryCheck {
public:
    // Keeps a pointer into data rather than a copy, so the array must outlive this object and stay
    // unmodified.
    explicit BinaryCheck(const QByteArray& data)
        : bytes_(reinterpret_cast<const unsigned char*>(data.constData())), size_(std::uint64_t(data.size()))
    {}

    QString run()
    {
        if (QString error = readTrailer(); !error.isEmpty())
            return error;
        std::uint64_t nodes = 0;
        // Depth travels with each index, the top being level 1. No visited set is kept: a shared
        // object counts once per reference, as its copies would, and a cycle ends at one of the
        // two limits.
        std::vector<std::pair<std::uint64_t, int>> pending{{trailer_.top, 1}};
        while (!pending.empty()) {
            const auto [index, depth] = pending.back();
            pending.pop_back();
            if (++nodes > kMaxNodes)
                return QStringLiteral("The property list holds too many objects.");
            if (depth > kMaxDepth)
                return QStringLiteral("The property list is nested too deeply.");
            const std::optional<Extent> extent = object(index);
            if (!extent)
                return QStringLiteral("The property list holds a damaged object.");
            for (std::uint64_t i = 0; i < extent->refCount; ++i) {
                // object() has already checked that the whole reference block ends before the
                // offset table, so this read needs no bounds check.
                const std::uint64_t ref = number(extent->refsAt + i * trailer_.refSize, trailer_.refSize);
                if (ref >= trailer_.count)
                    return QStringLiteral("The property list refers to a missing object.");
                pending.emplace_back(ref, depth + 1);
            }
        }
        return {};
    }

private:
    // Big-endian: bytes 0x01 0x2C with width 2 give 300. Nothing is checked here, so callers must
    // bound the range first and keep width at 8 or less.
    std::uint64_t number(std::uint64_t at, unsigned width) const
    {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | bytes_[at + i];
        return value;
    }

    QString readTrailer()
    {
        // The size test comes first: it keeps memcmp within the data and the subtraction below
        // from wrapping.
        if (size_ < kHeaderSize + kTrailerSize || std::memcmp(bytes_, "bplist00", kHeaderSize) != 0)
            return QStringLiteral("The file is not a binary property list.");
        const std::uint64_t at = size_ - kTrailerSize;
        trailer_.offsetSize = bytes_[at + 6];
        trailer_.refSize = bytes_[at + 7];
        trailer_.count = number(at + 8, 8);
        trailer_.top = number(at + 16, 8);
        trailer_.tableOffset = number(at + 24, 8);
        const bool widthsOk =
            trailer_.offsetSize >= 1 && trailer_.offsetSize <= 8 && trailer_.refSize >= 1 && trailer_.refSize <= 8;
        // Bounding count by the size before multiplying keeps the product from overflowing. With
        // 100 bytes the trailer starts at 68, so a table at 60 has room for four two-byte offsets.
        const bool tableOk = widthsOk && trailer_.count >= 1 && trailer_.count <= size_ && trailer_.top < trailer_.count
                             && trailer_.tableOffset >= kHeaderSize && trailer_.tableOffset <= at
                             && trailer_.count * trailer_.offsetSize <= at - trailer_.tableOffset;
        return tableOk ? QString() : QStringLiteral("The property list's trailer is damaged.");
    }

    // A count after the marker: in the low nibble, or in a following integer.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> count(std::uint64_t at, unsigned low) const
    {
        if (low != 0xF)
            return std::pair{std::uint64_t(low), at + 1};
        if (at + 2 > trailer_.tableOffset || (bytes_[at + 1] >> 4) != 0x1 || (bytes_[at + 1] & 0xF) > 3)
            return std::nullopt;
        const unsigned width = 1u << (bytes_[at + 1] & 0xF);
        if (at + 2 + width > trailer_.tableOffset)
            return std::nullopt;
        return std::pair{number(at + 2, width), at + 2 + width};
    }

    std::optional<Extent> object(std::uint64_t index) const
    {
        // The index is below the count, checked by readTrailer() for the top and by run() for
        // references, so the entry lies inside the table.
        const std::uint64_t at = number(trailer_.tableOffset + index * trailer_.offsetSize, trailer_.offsetSize);
        if (at < kHeaderSize || at >= trailer_.tableOffset)
            return std::nullopt;
        const unsigned marker = bytes_[at];
        const unsigned type = marker >> 4;
        const unsigned low = marker & 0xF;
        std::uint64_t bodySize = 0;
        std::uint64_t bodyAt = at + 1;
        Extent extent;
        switch (type) {
        case 0x0:
            if (low != 0x0 && low != 0x8 && low != 0x9 && low != 0xF)
                return std::nullopt;
            break;
        case 0x1:
            if (low > 4)
                return std::nullopt;
            bodySize = 1u << low;
            break;
        case 0x2:
            if (low != 2 && low != 3)
                return std::nullopt;
            bodySize = 1u << low;
            break;
        case 0x3:
            if (low != 3)
                return std::nullopt;
            bodySize = 8;
            break;
        case 0x8:
            if (low > 7)
                return std::nullopt;
            bodySize = low + 1;
            break;
        case 0x4:
        case 0x5:
        case 0x6:
        case 0xA:
        case 0xC:
        case 0xD: {
            const auto counted = count(at, low);
            // Capping the count by the data size keeps the multiplications below from wrapping.
            if (!counted || counted->first > size_)
                return std::nullopt;
            const std::uint64_t n = counted->first;
            bodyAt = counted->second;
            if (type == 0xA || type == 0xC || type == 0xD) {
                // A dictionary has a key and a value reference per entry: 3 entries with two-byte
                // references make 6 references and 12 bytes.
                extent = {bodyAt, type == 0xD ? 2 * n : n};
                bodySize = extent.refCount * trailer_.refSize;
            } else {
                bodySize = type == 0x6 ? 2 * n : n;
            }
            break;
        }
        default: return std::nullopt;
        }
        // Compared by subtraction, since adding a huge size could wrap; the first test keeps the
        // subtraction itself from wrapping. An empty body may end exactly at the table.
        if (bodyAt > trailer_.tableOffset || bodySize > trailer_.tableOffset - bodyAt)
            return std::nullopt;
        return extent;
    }

    const unsigned char* bytes_;
    std::uint64_t size_;
    Trailer trailer_;
};

} // namespace

QString checkBinary(const QByteArray& data) { return BinaryCheck(data).run(); }

} // namespace propertylist
