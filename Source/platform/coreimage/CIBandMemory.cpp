#include "platform/coreimage/CIBandMemory.h"

#include "platform/quartz/ImageBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

namespace {

// Smaller blocks come cheaply from the heap; only large ones are worth keeping.
constexpr std::size_t kSmallestKept = std::size_t(256) << 10;
// Never more than this is kept, whatever the bands' sizes.
constexpr std::size_t kMostKept = std::size_t(256) << 20;
// Blocks from this size on are mapped in huge pages: touching fresh small pages
// for the first time costs more than the passes that fill them.
constexpr std::size_t kSmallestMapped = std::size_t(4) << 20;
// A kept block may be lent again for fewer bytes, so it carries its own size
// in front of its data (a whole cache line, so the data stays aligned).
constexpr std::size_t kHeader = 64;

struct Block {
    void* data;
    std::size_t bytes; // usable, after the header
};

struct Kept {
    std::mutex mutex;
    std::vector<Block> blocks;
    std::size_t bytes = 0;
    int scopes = 0;
};

Kept& kept()
{
    static Kept shared;
    return shared;
}

void* fresh(std::size_t bytes)
{
    if (void* p = std::malloc(std::max<std::size_t>(bytes, 1)))
        return p;
    throw std::bad_alloc();
}

void* freshLarge(std::size_t bytes)
{
    if (bytes > std::numeric_limits<std::size_t>::max() - kHeader)
        throw std::bad_alloc();
    const std::size_t whole = bytes + kHeader;
    void* start = whole >= kSmallestMapped ? newLargeBuffer(whole) : std::malloc(whole);
    if (!start)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(start) = whole;
    return static_cast<char*>(start) + kHeader;
}

void* startOf(void* data) { return static_cast<char*>(data) - kHeader; }
std::size_t usableBytes(void* data) { return *static_cast<const std::size_t*>(startOf(data)) - kHeader; }

void disposeLarge(void* data) noexcept
{
    const std::size_t whole = usableBytes(data) + kHeader;
    if (whole >= kSmallestMapped)
        releaseLargeBuffer(startOf(data), whole);
    else
        std::free(startOf(data));
}

void freeAll(std::vector<Block>& blocks)
{
    for (const Block& b : blocks)
        disposeLarge(b.data);
    blocks.clear();
}

} // namespace

namespace cibandmemory {

void* acquire(std::size_t bytes)
{
    if (bytes < kSmallestKept)
        return fresh(bytes);
    Kept& k = kept();
    {
        const std::lock_guard lock(k.mutex);
        // The smallest kept block that holds bytes without wasting more than a quarter of it.
        auto best = k.blocks.end();
        for (auto it = k.blocks.begin(); it != k.blocks.end(); ++it)
            if (it->bytes >= bytes && it->bytes - bytes <= it->bytes / 4
                && (best == k.blocks.end() || it->bytes < best->bytes))
                best = it;
        if (best != k.blocks.end()) {
            void* p = best->data;
            k.bytes -= best->bytes;
            k.blocks.erase(best);
            return p;
        }
    }
    return freshLarge(bytes);
}

void release(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < kSmallestKept) {
        std::free(block);
        return;
    }
    const std::size_t usable = usableBytes(block);
    {
        Kept& k = kept();
        const std::lock_guard lock(k.mutex);
        if (k.scopes > 0 && k.bytes + usable <= kMostKept) {
            try {
                k.blocks.push_back({block, usable});
                k.bytes += usable;
                return;
            } catch (const std::bad_alloc&) {
                // Not kept: freed below.
            }
        }
    }
    disposeLarge(block);
}

} // namespace cibandmemory

CIBandMemoryScope::CIBandMemoryScope()
{
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    ++k.scopes;
}

CIBandMemoryScope::~CIBandMemoryScope()
{
    std::vector<Block> freed;
    {
        Kept& k = kept();
        const std::lock_guard lock(k.mutex);
        if (--k.scopes == 0) {
            freed.swap(k.blocks);
            k.bytes = 0;
        }
    }
    freeAll(freed);
}
