#pragma once
// IEEE half floats held in 16 bits, converted in code rather than through a
// compiler's _Float16, which not every supported compiler has on x86. Rounding
// is to nearest even, as the hardware and the compilers' own conversions do.

#include <bit>
#include <cstdint>

using CIHalf = std::uint16_t;

inline CIHalf CIHalfFromFloat(float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const auto sign = static_cast<CIHalf>((bits >> 16) & 0x8000u);
    const std::uint32_t magnitude = bits & 0x7fffffffu;
    if (magnitude >= 0x47800000u) { // 65536 and beyond, infinities and NaNs
        if (magnitude > 0x7f800000u)
            return sign | 0x7e00u | static_cast<CIHalf>((magnitude >> 13) & 0x3ffu);
        return sign | 0x7c00u;
    }
    if (magnitude < 0x38800000u) {
        // Below the smallest normal half: adding 0.5 lets the float unit round
        // the value to a multiple of 2^-24, left in the low mantissa bits.
        const float aligned = std::bit_cast<float>(magnitude) + 0.5f;
        return sign | static_cast<CIHalf>(std::bit_cast<std::uint32_t>(aligned) - 0x3f000000u);
    }
    const std::uint32_t odd = (magnitude >> 13) & 1u;
    // Rebias the exponent and round half to even; a carry may reach infinity.
    return sign | static_cast<CIHalf>((magnitude - 0x38000000u + 0xfffu + odd) >> 13);
}

inline float CIHalfToFloat(CIHalf half)
{
    const std::uint32_t sign = std::uint32_t(half & 0x8000u) << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1fu;
    const std::uint32_t mantissa = half & 0x3ffu;
    if (exponent == 0x1f)
        return std::bit_cast<float>(sign | 0x7f800000u | (mantissa << 13));
    if (exponent == 0) // zero or subnormal: mantissa × 2^-24, exact in a float
        return std::bit_cast<float>(sign | std::bit_cast<std::uint32_t>(float(mantissa) * 0x1p-24f));
    return std::bit_cast<float>(sign | ((exponent + 112) << 23) | (mantissa << 13));
}
