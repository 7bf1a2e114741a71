/*
 * Pins down how numbers are turned into text and back, together with the small arithmetic, byte
 * order and random helpers. Most tests walk a table of inputs and exact expected texts, because
 * callers show or store these texts as they are. The real and integer conversions are checked in
 * both directions, and the random helpers by drawing often and testing the range. No fixture is
 * needed, as the tests share no state.
 */
#include "toolkit/commonprocs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Digits are cut, not rounded: the double nearest to 0.3 lies just below it and gives 0.2999. The
// fraction is left out when all four kept digits are zero, so 7.00009 becomes "7" while 12.5 keeps
// "12.5000".
TEST(RealToText, FourDecimalsTruncated)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0"},           {3.0, "3"},       {12.5, "12.5000"},     {7.00009, "7"},    {3.0625, "3.0625"},
        {1.5, "1.5000"},    {0.25, "0.2500"}, {-1.5, "-1.5000"},     {-0.5, "-0.5000"}, {0.3, "0.2999"},
        {0.0001, "0.0001"}, {-42.0, "-42"},   {123.012, "123.0120"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(COMMONPROCS_REAL2STRING(value).str(), text) << value;
}

// With the flag set, a fraction whose kept digits are all zero disappears: 0.04 at one digit is
// "0". Without it at least one decimal is written, so zero digits turn 2.5 into "2.0". Cutting
// goes towards zero, hence -0.25 gives "-0.2".
TEST(RealToText, ChosenDecimalsAndTheBareWholeFlag)
{
    struct Case {
        double value;
        int digits;
        bool bare;
        const char* text;
    };
    const Case cases[] = {
        {2.5, 0, false, "2.0"},     {2.5, 2, true, "2.50"},           {0.04, 1, true, "0"},
        {5.0, 3, true, "5"},        {5.0, 3, false, "5.0"},           {1.5, 3, false, "1.500"},
        {1.05, 3, false, "1.050"},  {1.333, 2, false, "1.33"},        {-0.25, 1, false, "-0.2"},
        {3000, 1, false, "3000.0"}, {0.5, 40, false, "0.5000000000"}, // more than 10 digits count as 10
    };
    for (const auto& c : cases)
        EXPECT_EQ(COMMONPROCS_REAL2STRINGWITHPRECISION(c.value, static_cast<std::uint8_t>(c.digits), c.bare).str(),
                  c.text)
            << c.value << " " << c.digits;
}

TEST(TextToReal, ReadsBothSeparatorsAndStopsAtTheFirstOtherCharacter)
{
    const std::pair<const char*, double> cases[] = {
        {"3,25", 3.25}, {"3.25", 3.25}, {"-2.5", -2.5}, {".5", 0.5},     {",5", 0.5},    {"12abc", 12}, {" 5", 0},
        {"x1", 0},      {"-", 0},       {"", 0},        {"-.75", -0.75}, {"1.2.3", 1.2}, {"007", 7},
    };
    for (const auto& [text, value] : cases) {
        // The start value 99 is no expected result, so a call that leaves its output alone is
        // noticed. Texts without a leading number must store 0.
        double result = 99;
        COMMONPROCS_STRING2REAL(text, result);
        EXPECT_DOUBLE_EQ(result, value) << text;
    }
}

TEST(TextToReal, ReadsBackWhatRealToTextWrites)
{
    // These values fit into four decimals, so cutting loses nothing. A value such as 0.3 would
    // come back as 0.2999 and miss the tolerance.
    for (double value : {0.0, 1.5, -3.0625, 1800.0, 0.0001}) {
        double back = 0;
        COMMONPROCS_STRING2REAL(COMMONPROCS_REAL2STRING(value), back);
        EXPECT_NEAR(back, value, 1e-9);
    }
}

TEST(IntegerText, WritesAndReadsSignedDecimals)
{
    EXPECT_EQ(COMMONPROCS_NUM2TEXT(0).str(), "0");
    // The smallest SInt32 is written as a subtraction because 2147483648 does not fit an int. It
    // has no positive counterpart, so a conversion that simply negates first would overflow.
    EXPECT_EQ(COMMONPROCS_NUM2TEXT(-2147483647 - 1).str(), "-2147483648");
    const std::pair<const char*, SInt32> cases[] = {{"42", 42},   {"-17", -17}, {"+8", 8},
                                                    {"12px", 12}, {"", 0},      {"abc", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(COMMONPROCS_TEXT2NUM(text), value) << text;
}

TEST(MemorySize, UnitsAndTenths)
{
    // Exactly 1024 KB still counts as KB, whole amounts carry no tenth, and TB is the last unit,
    // so 2048 TB stays as it is. The ull suffix keeps the large shifts in 64 bits.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 KB"},
        {512 * 1024, "512 KB"},
        {1024 * 1024, "1024 KB"},
        {1536 * 1024, "1.5 MB"},
        {2047 * 1024, "1.10 MB"},
        {3ull << 30, "3 GB"},
        {5ull << 40, "5 TB"},
        {2048ull << 40, "2048 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(COMMONPROCS_MEMSIZE2NUM(bytes).str(), text) << bytes;
}

TEST(HexText, NibblesBytesAndWebColours)
{
    EXPECT_EQ(COMMONPROCS_NIB2CHAR(0), '0');
    EXPECT_EQ(COMMONPROCS_NIB2CHAR(9), '9');
    EXPECT_EQ(COMMONPROCS_NIB2CHAR(10), 'A');
    EXPECT_EQ(COMMONPROCS_NIB2CHAR(15), 'F');
    // A value above 15 is no nibble and gives a question mark instead of a wrong digit.
    EXPECT_EQ(COMMONPROCS_NIB2CHAR(16), '?');
    EXPECT_EQ(COMMONPROCS_BYTE2HEX(0x0B).str(), "0B");
    EXPECT_EQ(COMMONPROCS_BYTE2HEX(0xE7).str(), "E7");
    // Channels have 16 bits and the web form has 8: the high byte is what shows, so 0x8000 becomes
    // 80.
    EXPECT_EQ(COMMONPROCS_RGBCOLOR2WEBCOLOR({0xFFFF, 0x8000, 0}).str(), "#FF8000");
}

TEST(SmallNumbers, SignsExtremesAndWords)
{
    EXPECT_EQ(COMMONPROCS_SGN(-0.1), -1);
    // Zero counts as positive, so the result cannot be used to recognise zero.
    EXPECT_EQ(COMMONPROCS_SGN(0), 1);
    EXPECT_EQ(COMMONPROCS_MAX(-3, 2), 2);
    EXPECT_EQ(COMMONPROCS_MIN(-3, 2), -3);
    EXPECT_EQ(COMMONPROCS_FMAX(-3.5, 2.5), 2.5);
    EXPECT_EQ(COMMONPROCS_FMIN(-3.5, 2.5), -3.5);
    // The words are signed: 0xFFFE in the upper half reads as -2, not 65534.
    EXPECT_EQ(COMMONPROCS_CARBONHIWORD(0xFFFE0003u), -2);
    EXPECT_EQ(COMMONPROCS_CARBONLOWORD(0xFFFE0003u), 3);
}

TEST(SmallNumbers, SwapsAndByteOrder)
{
    Rect a{1, 2, 3, 4};
    Rect b{5, 6, 7, 8};
    COMMONPROCS_SWAPRECT(a, b);
    EXPECT_EQ(a, (Rect{5, 6, 7, 8}));
    double x = 1, y = 2;
    COMMONPROCS_SWAPREAL(x, y);
    EXPECT_EQ(x, 2);

    UInt16 u16 = 0x1234;
    COMMONPROCS_SWAPBYTES16I86(u16);
    EXPECT_EQ(u16, 0x3412);
    UInt32 u32 = 0x12345678;
    COMMONPROCS_SWAPBYTES32I86(u32);
    EXPECT_EQ(u32, 0x78563412u);
    SInt16 s16 = 0x00FF;
    COMMONPROCS_SWAPINT16I86(s16);
    // Swapping 0x00FF gives 0xFF00, which is -256 once read as a signed 16-bit value.
    EXPECT_EQ(s16, SInt16(-256));
    SInt32 s32 = 1;
    COMMONPROCS_SWAPINT32I86(s32);
    EXPECT_EQ(s32, 0x01000000);
}

TEST(RandomNumbers, StayInTheirRanges)
{
    EXPECT_EQ(COMMONPROCS_RND(0), 0);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(COMMONPROCS_RND(1), 1);
        const SInt16 r = COMMONPROCS_RND(6);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 6);
        seen.insert(r);
        const double p = COMMONPROCS_RANDOMPERCENT();
        EXPECT_GE(p, 0.0);
        EXPECT_LE(p, 1.0);
        const SInt16 s = COMMONPROCS_RANDOMSIGN();
        EXPECT_TRUE(s == 1 || s == -1);
    }
    // Both ends of 1 to 6 belong to the range. In 2000 draws the chance of missing a face is
    // negligible, so a smaller set means that a value cannot be drawn.
    EXPECT_EQ(seen.size(), 6u);
}
