#include "platform/quartz/ImageBuffer.h"

#include "platform/quartz/PixelRows.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this a buffer gains little from huge pages and would waste most of one.
constexpr std::size_t kLargeBuffer = 2 * kHugePage;

std::size_t mappedLength(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Backs the mapping with memory on all cores at once. The kernel clears each
// page on its first touch, and on one thread that costs more than a pass over
// the pixels (0.3 s for a 24-megapixel bitmap on a virtual machine); spread
// over the cores it comes down by their number. Where the kernel cannot
// (before Linux 5.14, or short of memory) the pages are cleared on first touch
// as before.
void populate(void* start, std::size_t length)
{
    const std::size_t hugePages = length / kHugePage;
    const std::size_t parts = std::min<std::size_t>(hugePages, std::size_t(pixelLoopThreads()) * 2);
    if (parts < 2)
        return;
    forEachPixelTask(parts, [&](std::size_t i) {
        const std::size_t first = hugePages * i / parts, last = hugePages * (i + 1) / parts;
        madvise(static_cast<char*>(start) + first * kHugePage, (last - first) * kHugePage, MADV_POPULATE_WRITE);
    });
}

struct Mapping {
    Mapping(void* start, std::size_t bytes) : start(start), bytes(bytes) {}
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() { releaseLargeBuffer(start, bytes); }
    void* start;
    std::size_t bytes;
};

void unmap(void* info) { delete static_cast<Mapping*>(info); }

QImage zeroedQImage(QSize size, QImage::Format format)
{
    QImage image(size, format);
    if (!image.isNull())
        std::memset(image.bits(), 0, std::size_t(image.sizeInBytes())); // the row padding too
    return image;
}

} // namespace

QImage newImageBuffer(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const auto stride = (std::int64_t(size.width()) * depth + 31) / 32 * 4;
    if (stride > std::numeric_limits<int>::max())
        return {};
    const auto bytes = std::uint64_t(stride) * std::uint64_t(size.height());
    if (bytes < kLargeBuffer || format == QImage::Format_Indexed8 || depth < 8)
        return zeroedQImage(size, format);
    if (bytes > std::uint64_t(std::numeric_limits<qsizetype>::max()) - 2 * kHugePage)
        return {};
    void* start = newLargeBuffer(std::size_t(bytes));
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

void* newLargeBuffer(std::size_t bytes)
{
    if (bytes > std::numeric_limits<std::size_t>::max() - 2 * kHugePage)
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

void imageMemorySetUp() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }
