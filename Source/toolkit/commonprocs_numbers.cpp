/*
 * Converts numbers to and from text and supplies small arithmetic, random and byte-order helpers.
 * Both real-to-text functions split a value alike: truncatedInteger takes the whole part,
 * scaledFraction turns the rest into an integer, and integerText and withFraction join the two, so
 * surplus digits are cut off, not rounded. The parsers stop at the first character they cannot use
 * and report no error; text without a usable start gives 0.
 */
#include "toolkit/commonprocs.h"

#include "platform/carbon/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace {

// Values beyond 32 bits are clamped; callers never pass them.
SInt32 truncatedInteger(double value)
{
    // NaN has to be caught first: clamp would let it through, and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<SInt32>::min();
    constexpr double hi = std::numeric_limits<SInt32>::max();
    return static_cast<SInt32>(std::trunc(std::clamp(value, lo, hi)));
}

// The integer part, with "-" also for a negative value above -1.
Str255 integerText(double value, SInt32 integer)
{
    // Truncating -0.5 gives 0 and loses the sign, so it is written here to make "-0"; -1.5 keeps
    // its sign in the integer -1.
    Str255 text = integer == 0 && value < 0 ? Str255("-") : Str255();
    return text + COMMONPROCS_NUM2TEXT(integer);
}

// The fraction times scale, truncated; worked in extended precision so that a
// value stored just below a decimal keeps its lower digit.
std::int64_t scaledFraction(double value, SInt32 integer, long double scale)
{
    // For -2.75 and scale 100 the difference from -2 is -0.75, giving 75. The sign is dropped
    // because integerText writes it.
    const long double fraction = std::fabs(static_cast<long double>(value) - integer) * scale;
    return static_cast<std::int64_t>(fraction);
}

Str255 withFraction(Str255 text, std::int64_t fraction, int digits)
{
    const std::string f = std::to_string(fraction);
    text += ".";
    // Leading zeros keep the place value: 2.0625 at four digits has the fraction 625, which must
    // read ".0625".
    if (static_cast<int>(f.size()) < digits)
        text += std::string(static_cast<std::size_t>(digits) - f.size(), '0');
    return text + f;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSeparator(char c) { return c == '.' || c == ','; }

} // namespace

Str255 COMMONPROCS_NUM2TEXT(SInt32 number) { return Str255(std::to_string(number)); }

SInt32 COMMONPROCS_TEXT2NUM(const Str255& text)
{
    const std::string_view s = text.view();
    std::size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        ++i;
    // Unsigned, because signed overflow is undefined; "4294967297" comes out as 1.
    std::uint32_t value = 0; // wraps like the 32-bit original
    for (; i < s.size() && isDigit(s[i]); ++i)
        value = value * 10u + static_cast<std::uint32_t>(s[i] - '0');
    // Negating before the cast lets "-2147483648" through, whose magnitude does not fit in an
    // SInt32.
    return static_cast<SInt32>(negative ? 0u - value : value);
}

Str255 COMMONPROCS_REAL2STRING(double value)
{
    const SInt32 integer = truncatedInteger(value);
    const std::int64_t fraction = scaledFraction(value, integer, 10000.0L);
    const Str255 text = integerText(value, integer);
    // The four places stand or fall together: 2.5 gives "2.5000", while 3.00001 gives "3".
    return fraction == 0 ? text : withFraction(text, fraction, 4);
}

Str255 COMMONPROCS_REAL2STRINGWITHPRECISION(double value, std::uint8_t digits, bool bareWhole)
{
    // With at most 10 digits, the scaled fraction of a value in the 32-bit range stays far inside
    // 64 bits.
    const int d = std::min<int>(digits, 10);
    // A scale of 0 makes the fraction 0, so zero digits takes the whole-number path below.
    const long double scale = d == 0 ? 0.0L : std::pow(10.0L, d);
    const SInt32 integer = truncatedInteger(value);
    const std::int64_t fraction = scaledFraction(value, integer, scale);
    const Str255 text = integerText(value, integer);
    // Also reached when the kept digits are all zero: 2.001 at two digits gives "2" or "2.0",
    // depending on bareWhole.
    if (fraction == 0)
        return bareWhole ? text : text + ".0";
    return withFraction(text, fraction, d);
}

void COMMONPROCS_STRING2REAL(const Str255& text, double& result)
{
    // Set before the first return, so unreadable text leaves 0 and not the caller's old value.
    result = 0;
    const std::string_view s = text.view();
    // A leading blank or "+" is not accepted, although COMMONPROCS_TEXT2NUM does take a "+".
    if (s.empty() || !(s[0] == '-' || isSeparator(s[0]) || isDigit(s[0])))
        return;
    const bool negative = s[0] == '-';
    std::size_t i = 0;
    double value = 0;
    // With a leading separator i stays 0, so the fraction part below starts at that separator:
    // ",5" gives 0.5.
    if (!isSeparator(s[0])) {
        value = negative ? 0 : s[0] - '0';
        for (i = 1; i < s.size() && isDigit(s[i]); ++i)
            value = value * 10 + (s[i] - '0');
    }
    if (i < s.size() && isSeparator(s[i])) {
        double weight = 0.1;
        for (++i; i < s.size() && isDigit(s[i]); ++i, weight /= 10)
            value += (s[i] - '0') * weight;
    }
    // The test for zero keeps "-0" from becoming a negative zero.
    result = negative && value != 0 ? -value : value;
}

Str255 COMMONPROCS_MEMSIZE2NUM(std::uint64_t bytes)
{
    static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
    std::uint64_t n = bytes / 1024;
    std::uint64_t rest = 0;
    std::size_t unit = 0;
    // Exactly 1024 is not carried over, so 1048576 bytes read "1024 KB". From TB on there is no
    // larger unit and the number simply grows.
    while (n > 1024 && unit + 1 < std::size(kUnits)) {
        rest = (n % 1024) / 102;
        n /= 1024;
        ++unit;
    }
    Str255 text(std::to_string(n));
    if (rest != 0)
        text += "." + std::to_string(rest);
    return text + " " + kUnits[unit];
}

char COMMONPROCS_NIB2CHAR(std::uint8_t nibble)
{
    if (nibble <= 9)
        return static_cast<char>('0' + nibble);
    if (nibble <= 15)
        return static_cast<char>('A' + nibble - 10);
    return '?';
}

Str255 COMMONPROCS_BYTE2HEX(std::uint8_t byte)
{
    const char digits[] = {COMMONPROCS_NIB2CHAR(byte >> 4), COMMONPROCS_NIB2CHAR(byte & 0x0F)};
    return Str255(std::string_view(digits, 2));
}

Str255 COMMONPROCS_RGBCOLOR2WEBCOLOR(const RGBColor& color)
{
    // Each 16-bit channel gives its high byte: 0xFFFF, 0x8000, 0 becomes "#FF8000".
    return Str255("#") + COMMONPROCS_BYTE2HEX(color.red >> 8) + COMMONPROCS_BYTE2HEX(color.green >> 8)
           + COMMONPROCS_BYTE2HEX(color.blue >> 8);
}

// Zero counts as positive and gives 1.
SInt16 COMMONPROCS_SGN(double value) { return value < 0 ? -1 : 1; }

SInt32 COMMONPROCS_MAX(SInt32 a, SInt32 b) { return std::max(a, b); }
SInt32 COMMONPROCS_MIN(SInt32 a, SInt32 b) { return std::min(a, b); }
// If either value is NaN the comparison fails and b is returned; COMMONPROCS_FMIN does the same.
double COMMONPROCS_FMAX(double a, double b) { return a > b ? a : b; }
double COMMONPROCS_FMIN(double a, double b) { return a < b ? a : b; }

// Random covers negative and positive values; folding them with abs gives 0 to 1, both ends
// included.
double COMMONPROCS_RANDOMPERCENT() { return std::abs(Random()) / 32767.0; }

SInt16 COMMONPROCS_RANDOMSIGN() { return COMMONPROCS_RANDOMPERCENT() < 0.5 ? 1 : -1; }

SInt16 COMMONPROCS_RND(SInt16 n)
{
    const int r = static_cast<int>(std::trunc(n * COMMONPROCS_RANDOMPERCENT())) + 1;
    // A random share of exactly 1 would give n + 1, so the result is capped: for n = 6, a share of
    // 0.5 gives 4 and a share of 1 gives 6, not 7.
    return static_cast<SInt16>(std::min<int>(r, n));
}

// The halves come back signed: 0x0001FFFF has high word 1 and low word -1.
SInt16 COMMONPROCS_CARBONHIWORD(UInt32 value) { return static_cast<SInt16>(value >> 16); }
SInt16 COMMONPROCS_CARBONLOWORD(UInt32 value) { return static_cast<SInt16>(value & 0xFFFF); }

void COMMONPROCS_SWAPINT(SInt16& a, SInt16& b) { std::swap(a, b); }
void COMMONPROCS_SWAPLONGINT(SInt32& a, SInt32& b) { std::swap(a, b); }
void COMMONPROCS_SWAPUINT32(UInt32& a, UInt32& b) { std::swap(a, b); }
void COMMONPROCS_SWAPREAL(double& a, double& b) { std::swap(a, b); }
void COMMONPROCS_SWAPRECT(Rect& a, Rect& b) { std::swap(a, b); }

void COMMONPROCS_SWAPBYTES16I86(UInt16& value) { value = static_cast<UInt16>((value >> 8) | (value << 8)); }

void COMMONPROCS_SWAPBYTES32I86(UInt32& value)
{
    // Each byte moves to its mirrored place: 0x12345678 becomes 0x78563412.
    value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void COMMONPROCS_SWAPINT16I86(SInt16& value)
{
    // Swapped as unsigned, because shifting a negative value right would fill the upper bits with
    // its sign.
    auto bits = static_cast<UInt16>(value);
    COMMONPROCS_SWAPBYTES16I86(bits);
    value = static_cast<SInt16>(bits);
}

void COMMONPROCS_SWAPINT32I86(SInt32& value)
{
    auto bits = static_cast<UInt32>(value);
    COMMONPROCS_SWAPBYTES32I86(bits);
    value = static_cast<SInt32>(bits);
}
