#include "platform/quartz/ImageBuffer.h"

#include "platform/quartz/PixelRows.h"

#include <malloc.h>
#include <sys/mman.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this a buffer gains little from huge pages and would waste most of one.
constexpr std::size_t kLargeBuffer = 2 * kHugePage;

// The most backed in advance between two looks at the stop.
constexpr std::size_t kPrefillStepPages = 16;

std::size_t mappedLength(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

thread_local const std::atomic<bool>* tPrefillStop = nullptr;

// Backs the mapping with memory on all cores at once. The kernel clears each
// page on its first touch, and on one thread that costs more than a pass over
// the pixels (0.3 s for a 24-megapixel bitmap on a virtual machine); spread
// over the cores it comes down by their number. Where the kernel cannot
// (before Linux 5.14, or short of memory) the pages are cleared on first touch
// as before; so are those left when the thread's PrefillStop is set.
void populate(void* start, std::size_t length)
{
    const std::size_t hugePages = length / kHugePage;
    const std::size_t parts = std::min<std::size_t>(hugePages, std::size_t(pixelLoopThreads()) * 2);
    if (parts < 2)
        return;
    const std::atomic<bool>* stop = tPrefillStop;
    forEachPixelTask(parts, [&](std::size_t i) {
        const std::size_t first = hugePages * i / parts, last = hugePages * (i + 1) / parts;
        for (std::size_t page = first; page < last && !(stop && *stop); page += kPrefillStepPages)
            madvise(static_cast<char*>(start) + page * kHugePage, std::min(kPrefillStepPages, last - page) * kHugePage,
                    MADV_POPULATE_WRITE);
    });
}

// The starts of the pixel memory of the images made here, so that rows are
// given back only from memory that belongs to an image alone.
class Mappings {
public:
    void add(const void* start)
    {
        const std::lock_guard lock(mutex_);
        starts_.insert(start);
    }
    void remove(const void* start)
    {
        const std::lock_guard lock(mutex_);
        starts_.erase(start);
    }
    bool holds(const void* start) const
    {
        const std::lock_guard lock(mutex_);
        return starts_.contains(start);
    }

private:
    mutable std::mutex mutex_;
    std::set<const void*> starts_;
};

Mappings& mappings()
{
    static Mappings all;
    return all;
}

PixelMemoryRefusal& installedRefusal()
{
    static PixelMemoryRefusal refusal;
    return refusal;
}

bool refused(std::size_t bytes)
{
    const PixelMemoryRefusal& refusal = installedRefusal();
    return refusal && refusal(bytes);
}

// Mapped memory the kernel backs page by page as it is first written.
void* newBufferOnTouch(std::size_t bytes)
{
    if (refused(bytes))
        return nullptr;
    void* start = mmap(nullptr, mappedLength(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    madvise(start, mappedLength(bytes), MADV_NOHUGEPAGE);
    return start;
}

struct Mapping {
    Mapping(void* start, std::size_t bytes) : start(start), bytes(bytes) { mappings().add(start); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping()
    {
        mappings().remove(start);
        releaseLargeBuffer(start, bytes);
    }
    void* start;
    std::size_t bytes;
};

void unmap(void* info) { delete static_cast<Mapping*>(info); }

QImage zeroedQImage(QSize size, QImage::Format format, std::size_t bytes)
{
    if (refused(bytes))
        return {};
    QImage image(size, format);
    if (!image.isNull())
        std::memset(image.bits(), 0, std::size_t(image.sizeInBytes())); // the row padding too
    return image;
}

QImage imageBuffer(QSize size, QImage::Format format, bool onTouch)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const auto stride = (std::int64_t(size.width()) * depth + 31) / 32 * 4;
    if (stride > std::numeric_limits<int>::max())
        return {};
    const auto bytes = std::uint64_t(stride) * std::uint64_t(size.height());
    if (bytes < kLargeBuffer || format == QImage::Format_Indexed8 || depth < 8)
        return zeroedQImage(size, format, std::size_t(bytes));
    if (bytes > std::uint64_t(std::numeric_limits<qsizetype>::max()) - 2 * kHugePage)
        return {};
    void* start = onTouch ? newBufferOnTouch(std::size_t(bytes)) : newLargeBuffer(std::size_t(bytes));
    if (!start)
        return {};
    auto mapping = std::make_unique<Mapping>(start, std::size_t(bytes));
    auto* pixels = static_cast<uchar*>(mapping->start);
    QImage image(pixels, size.width(), size.height(), qsizetype(stride), format, unmap, mapping.get());
    if (image.isNull())
        return {};     // the mapping is released with its owner
    mapping.release(); // now the image's, freed by unmap with its last copy
    return image;
}

} // namespace

QImage newImageBuffer(QSize size, QImage::Format format) { return imageBuffer(size, format, false); }

QImage newImageBufferOnTouch(QSize size, QImage::Format format) { return imageBuffer(size, format, true); }

bool releaseImageRows(QImage& image, int first, int last)
{
    if (image.isNull() || !image.isDetached() || first < 0 || last > image.height() || first >= last)
        return false;
    const uchar* const pixels = image.constBits();
    if (!mappings().holds(pixels))
        return false;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto from =
        (reinterpret_cast<std::uintptr_t>(pixels + qsizetype(first) * image.bytesPerLine()) + page - 1) / page * page;
    const auto to = reinterpret_cast<std::uintptr_t>(pixels + qsizetype(last) * image.bytesPerLine()) / page * page;
    return to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0;
}

void* newLargeBuffer(std::size_t bytes)
{
    if (bytes > std::numeric_limits<std::size_t>::max() - 2 * kHugePage || refused(bytes))
        return nullptr;
    // Aligned to a huge page so that the kernel can back all of it with huge pages.
    const std::size_t length = mappedLength(bytes);
    const std::size_t reserved = length + kHugePage;
    void* raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (base + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > base)
        munmap(raw, aligned - base);
    if (const std::uintptr_t tail = base + reserved - (aligned + length); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    auto* start = reinterpret_cast<void*>(aligned);
    madvise(start, length, MADV_HUGEPAGE); // a hint; plain pages still work
    populate(start, length);
    return start;
}

void releaseLargeBuffer(void* start, std::size_t bytes) noexcept
{
    if (start)
        munmap(start, mappedLength(bytes));
}

PrefillStop::PrefillStop(const std::atomic<bool>& stop) : outer_(std::exchange(tPrefillStop, &stop)) {}

PrefillStop::~PrefillStop() { tPrefillStop = outer_; }

PixelMemoryRefusal installPixelMemoryRefusal(PixelMemoryRefusal refusal)
{
    return std::exchange(installedRefusal(), std::move(refusal));
}

void imageMemorySetUp() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }
