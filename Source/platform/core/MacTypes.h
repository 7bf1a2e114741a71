/*
 * Plain value structs with 16-bit fields, compared member by member, and inline helpers that
 * change a rectangle in place. The helpers take int arguments and cut each result to 16 bits, so
 * the caller must keep coordinates within -32768 to 32767. Nothing keeps a rectangle's edges in
 * order; EmptyRect tells when they enclose nothing.
 */
#pragma once
// The older toolkit's value types: integer rectangles and points (y down),
// 16-bit colours and four-character codes.

#include <cstdint>
#include <string_view>

using SInt8 = std::int8_t;
using UInt8 = std::uint8_t;
using SInt16 = std::int16_t;
using UInt16 = std::uint16_t;
using SInt32 = std::int32_t;
using UInt32 = std::uint32_t;
using OSType = std::uint32_t;
using FourCharCode = std::uint32_t;
using OSStatus = std::int32_t;
using OSErr = std::int16_t;

inline constexpr OSStatus noErr = 0;
inline constexpr OSErr paramErr = -50;

struct Rect {
    SInt16 top = 0;
    SInt16 left = 0;
    SInt16 bottom = 0;
    SInt16 right = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    SInt16 v = 0;
    SInt16 h = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct RGBColor {
    UInt16 red = 0;
    UInt16 green = 0;
    UInt16 blue = 0;
    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

// First character in the most significant byte; a text shorter than four
// characters is padded with blanks.
constexpr FourCharCode FOUR_CHAR_CODE(std::string_view text)
{
    FourCharCode code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Taken as unsigned, since a negative char would spread its sign over the characters
        // already in code.
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        // "ab" ends as 0x61622020; characters after the fourth are ignored.
        code = (code << 8) | c;
    }
    return code;
}

inline void SetRect(Rect& r, int left, int top, int right, int bottom)
{
    r.left = static_cast<SInt16>(left);
    r.top = static_cast<SInt16>(top);
    r.right = static_cast<SInt16>(right);
    r.bottom = static_cast<SInt16>(bottom);
}

inline void OffsetRect(Rect& r, int dh, int dv)
{
    // Added as int, then cut: 32767 moved by 1 becomes -32768.
    r.left = static_cast<SInt16>(r.left + dh);
    r.right = static_cast<SInt16>(r.right + dh);
    r.top = static_cast<SInt16>(r.top + dv);
    r.bottom = static_cast<SInt16>(r.bottom + dv);
}

// Edges that meet or cross both count as empty.
inline bool EmptyRect(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }
