// Band memory: a block handed back during a drawing is handed out again only
// for a size it holds, and not for one far smaller.

#include "platform/coreimage/CIBandMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

} // namespace

TEST(BandMemory, ReusesABlockOnlyForASizeItHolds)
{
    const CIBandMemoryScope scope;
    void* block = cibandmemory::acquire(4 * kMiB);
    cibandmemory::release(block, 4 * kMiB);
    // Larger than the block: a fresh one, which can be written whole.
    void* larger = cibandmemory::acquire(5 * kMiB);
    EXPECT_NE(larger, block);
    std::memset(larger, 1, 5 * kMiB);
    // A little smaller: the kept block.
    void* again = cibandmemory::acquire(4 * kMiB - 4096);
    EXPECT_EQ(again, block);
    // Much smaller: not worth the block's size.
    cibandmemory::release(again, 4 * kMiB);
    void* small = cibandmemory::acquire(kMiB);
    EXPECT_NE(small, block);
    for (auto [p, n] : {std::pair{larger, 5 * kMiB}, std::pair{small, kMiB}})
        cibandmemory::release(p, n);
}

TEST(BandMemory, FreesABlockLentAgainForFewerBytesAsTheBlockItIs)
{
    // Large blocks are mapped and small ones come from the heap: a mapped block
    // lent again for a heap-sized request must still be unmapped whole.
    for (int round = 0; round < 2; ++round) {
        const CIBandMemoryScope scope;
        void* block = cibandmemory::acquire(4 * kMiB + kMiB / 2);
        cibandmemory::release(block, 4 * kMiB + kMiB / 2);
        void* again = cibandmemory::acquire(4 * kMiB - kMiB / 8);
        ASSERT_EQ(again, block);
        std::memset(again, 1, 4 * kMiB - kMiB / 8);
        cibandmemory::release(again, 4 * kMiB - kMiB / 8);
    }
}
