#include "platform/quartz/ImageBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this a buffer gains little from huge pages and would waste most of one.
constexpr std::size_t kLargeBuffer = 2 * kHugePage;

struct Mapping {
    Mapping(void* start, std::size_t length) : start(start), length(length) {}
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() { munmap(start, length); }
    void* start;
    std::size_t length;
};

void unmap(void* info) { delete static_cast<Mapping*>(info); }

// Anonymous memory, already zero, aligned to a huge page so the kernel can back
// all of it with huge pages; nullptr when the system refuses.
std::unique_ptr<Mapping> mapAligned(std::size_t bytes)
{
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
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
    auto mapping = std::make_unique<Mapping>(reinterpret_cast<void*>(aligned), length);
    madvise(mapping->start, length, MADV_HUGEPAGE); // a hint; plain pages still work
    return mapping;
}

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
    std::unique_ptr<Mapping> mapping = mapAligned(std::size_t(bytes));
    if (!mapping)
        return {};
    auto* pixels = static_cast<uchar*>(mapping->start);
    QImage image(pixels, size.width(), size.height(), qsizetype(stride), format, unmap, mapping.get());
    if (image.isNull())
        return {}; // the mapping is released with its owner
    mapping.release(); // now the image's, freed by unmap with its last copy
    return image;
}
