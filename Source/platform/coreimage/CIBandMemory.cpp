#include "platform/coreimage/CIBandMemory.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Smaller blocks come cheaply from the heap; only large ones are worth keeping.
constexpr std::size_t kSmallestKept = std::size_t(256) << 10;
// Never more than this is kept, whatever the bands' sizes.
constexpr std::size_t kMostKept = std::size_t(256) << 20;

struct Block {
    void* data;
    std::size_t bytes;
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

void freeAll(std::vector<Block>& blocks)
{
    for (const Block& b : blocks)
        std::free(b.data);
    blocks.clear();
}

} // namespace

namespace cibandmemory {

void* acquire(std::size_t bytes)
{
    if (bytes >= kSmallestKept) {
        Kept& k = kept();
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
    return fresh(bytes);
}

void release(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes >= kSmallestKept) {
        Kept& k = kept();
        const std::lock_guard lock(k.mutex);
        if (k.scopes > 0 && k.bytes + bytes <= kMostKept) {
            try {
                k.blocks.push_back({block, bytes});
                k.bytes += bytes;
                return;
            } catch (const std::bad_alloc&) {
                // Not kept: freed below.
            }
        }
    }
    std::free(block);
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
