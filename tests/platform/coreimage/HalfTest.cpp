/*
 * Checks the conversions between 16-bit halves and floats in both directions. One test takes every
 * half pattern to float and back; the other compares the float-to-half rounding with _Float16 over
 * a set of probes, and is skipped where __FLT16_MAX__ is undefined. NaNs need only stay NaNs,
 * since their payload bits are not compared.
 */
#include "platform/coreimage/CIHalf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

bool isNaNHalf(CIHalf half) { return (half & 0x7c00u) == 0x7c00u && (half & 0x3ffu) != 0; }

#ifdef __FLT16_MAX__
// Floats that test the rounding: every half, the ties halfway between
// neighbours and the floats on either side of each tie, and a sweep of the
// whole range of floats.
std::vector<float> roundingProbes()
{
    std::vector<float> probes;
    for (std::uint32_t h = 0; h < 0x7c00u; ++h)
        for (const std::uint32_t sign : {0u, 0x8000u}) {
            const float low = CIHalfToFloat(CIHalf(h | sign));
            const float high = CIHalfToFloat(CIHalf((h + 1) | sign));
            // A half has 11 significant bits and a float 24, so the midpoint of two finite
            // neighbours is exact.
            const float tie = low + (high - low) / 2;
            probes.insert(probes.end(), {low, tie, std::nextafter(tie, low), std::nextafter(tie, high)});
        }
    // The counter has 64 bits because a 32-bit one would wrap and never pass 0xffffffff.
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 65521)
        probes.push_back(std::bit_cast<float>(std::uint32_t(bits)));
    // In the last step of the first loop the upper neighbour is infinity, so its tie is infinite
    // too. The real overflow boundary is added here: 65520 lies halfway between 65504 and 65536.
    const float limits[] = {std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            65504.0f,
                            65519.99f,
                            65520.0f};
    for (const float limit : limits)
        probes.insert(probes.end(), {limit, -limit});
    return probes;
}
#endif

} // namespace

TEST(CIHalf, EveryHalfReadsBackToItself)
{
    for (std::uint32_t h = 0; h <= 0xffffu; ++h) {
        const float value = CIHalfToFloat(CIHalf(h));
        if (isNaNHalf(CIHalf(h))) {
            EXPECT_TRUE(std::isnan(value)) << h;
            EXPECT_TRUE(isNaNHalf(CIHalfFromFloat(value))) << h;
        } else {
            EXPECT_EQ(CIHalfFromFloat(value), h) << h;
        }
    }
    EXPECT_EQ(CIHalfToFloat(0x3c00u), 1.0f);
    EXPECT_EQ(CIHalfToFloat(0x0001u), 0x1p-24f);
    EXPECT_EQ(CIHalfToFloat(0x7bffu), 65504.0f);
}

// The compiler's own half type, where it has one, rounds every probe alike.
TEST(CIHalf, RoundsAsTheCompilersHalfType)
{
#ifdef __FLT16_MAX__
    int mismatches = 0;
    for (const float value : roundingProbes()) {
        const CIHalf expected = std::bit_cast<CIHalf>(static_cast<_Float16>(value));
        const CIHalf actual = CIHalfFromFloat(value);
        // The count rises only on a mismatch; the first five are printed.
        if ((std::isnan(value) ? !isNaNHalf(actual) : actual != expected) && ++mismatches <= 5)
            ADD_FAILURE() << std::hex << std::bit_cast<std::uint32_t>(value) << " gives " << actual << ", not "
                          << expected;
    }
    EXPECT_EQ(mismatches, 0);
#else
    GTEST_SKIP() << "no _Float16 in this compiler";
#endif
}
