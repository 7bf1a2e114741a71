/*
 * Checks the conversions between platform strings, Str255 and zero-delimited text, and the string
 * operations built on them. Str255 holds Mac OS Roman bytes behind a length byte, which is why the
 * cases give accented letters as hex escapes and dwell on the limit of 255. The conversions are
 * tried both ways, and the variants from CocoaGlue and COCommonprocs must agree with those from
 * commonprocs.
 */
#include "toolkit/COCommonprocs.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/commonprocs.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(PlatformStrings, ConvertThroughMacRoman)
{
    const Str255 bytes("Caf\x8E \xAA"); // e-acute, trade mark
    EXPECT_EQ(COMMONPROCS_MAKECFSTRING(bytes), QString::fromUtf8("Caf\u00e9 \u2122"));
    EXPECT_EQ(COCOMMONPROCS_MAKENSSTRING(bytes), COMMONPROCS_MAKECFSTRING(bytes));
    EXPECT_EQ(COMMONPROCS_CF2PSTRING(QString::fromUtf8("Caf\u00e9 \u2122")), bytes);
    EXPECT_EQ(COCOAGLUE_COCF2PSTRING(QString::fromUtf8("Caf\u00e9 \u2122")), bytes);
}

TEST(PlatformStrings, UnrepresentableOrAbsentTextsBecomeEmpty)
{
    EXPECT_TRUE(COMMONPROCS_CF2PSTRING(QString()).empty());
    EXPECT_TRUE(COMMONPROCS_CF2PSTRING(QString::fromUtf8("\u4e2d\u6587")).empty());
    // A text that is too long is not cut: 256 characters give an empty string, while 255 still
    // fit.
    EXPECT_TRUE(COMMONPROCS_CF2PSTRING(QString(256, QChar('a'))).empty());
    EXPECT_EQ(COMMONPROCS_CF2PSTRING(QString(255, QChar('a'))).length(), 255u);
}

TEST(ZeroDelimited, ShortStringToCStringAndBack)
{
    Str255 s("hello");
    COMMONPROCS_ZERODELIMITSTRING(s);
    EXPECT_STREQ(reinterpret_cast<const char*>(s.data() + 1), "hello");
    EXPECT_EQ(s.length(), 5u);

    Str255 full(std::string(255, 'x'));
    COMMONPROCS_ZERODELIMITSTRING(full);
    // The string already fills all 255 bytes, so the terminator has to take the place of the last
    // character and 254 remain.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(full.data() + 1)), 254u);

    Str255 buffer;
    // Here the text starts at byte 0, where a Str255 keeps its length. The conversion has to shift
    // it by one byte and end at the first zero, so "def" is lost.
    std::memcpy(buffer.data(), "abc\0def", 8);
    COMMONPROCS_ZERODELIMITED2P(buffer);
    EXPECT_EQ(buffer.str(), "abc");

    Str255 unterminated;
    std::memset(unterminated.data(), 'y', 256);
    COMMONPROCS_ZERODELIMITED2P(unterminated);
    // Without a zero in all 256 bytes the search must stop inside the buffer; 254 characters are
    // kept.
    EXPECT_EQ(unterminated.str(), std::string(254, 'y'));
}

TEST(PlatformStrings, RangeRecord) { EXPECT_EQ(COMMONPROCS_CFRANGEMAKE(3, 7), (CFRange{3, 7})); }

// Accented letters fall back to their base letter, but o-slash and ae have capitals of their own,
// 0xAF and 0xAE. The sharp s stays unchanged, so the length does not change.
TEST(StringOperations, UpperCaseDropsDiacriticalMarks)
{
    // e-acute, u-diaeresis, c-cedilla, o-slash, ae, german sharp s (no single upper case)
    EXPECT_EQ(COMMONPROCS_UPPERCASE("image.jpg \x8E\x9F\x8D\xBF\xBE\xA7").str(), "IMAGE.JPG EUC\xAF\xAE\xA7");
}

// The ending must be strictly shorter than the text, so "jpg" does not end on "jpg", nor the empty
// text on an empty ending.
TEST(StringOperations, EndingsIgnoreCaseAndMarksButNeedAShorterEnding)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"image.JPG", ".jpg", true}, {"jpg", "jpg", false}, {"photo.tiff", ".tif", false},
        {"caf\x8E", "E", true},      {"a", "", true},       {"", "", false},
    };
    for (const auto& [text, ending, expected] : cases)
        EXPECT_EQ(COMMONPROCS_STRINGENDSON(text, ending), expected) << text << " " << ending;

    Str255 name("name.tiff");
    COMMONPROCS_DROPENDING(name, ".TIFF");
    EXPECT_EQ(name.str(), "name");
    // The ending equals the whole name and therefore does not count as one; dropping it would
    // leave an empty name.
    COMMONPROCS_DROPENDING(name, "name");
    EXPECT_EQ(name.str(), "name");
}

TEST(StringOperations, CharactersAndAddressShapes)
{
    EXPECT_TRUE(COMMONPROCS_STRINGCONTAINSCHAR("a-b", '-'));
    // Unlike the test for endings, the search for a character respects case.
    EXPECT_FALSE(COMMONPROCS_STRINGCONTAINSCHAR("a-b", 'B'));
    EXPECT_TRUE(COMMONPROCS_STRINGMAYBEEMAIL("a@b.c"));
    // An address needs a dot after the at sign and, as the next case shows, something before it.
    EXPECT_FALSE(COMMONPROCS_STRINGMAYBEEMAIL("a@bcd"));
    EXPECT_FALSE(COMMONPROCS_STRINGMAYBEEMAIL("@b.c"));
}

TEST(StringOperations, UuidsAreCanonicalAndNew)
{
    const Str255 a = COMMONPROCS_MAKEUUID();
    static const QRegularExpression canonical(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(canonical.match(a.toQString()).hasMatch()) << a.str();
    EXPECT_NE(a, COMMONPROCS_MAKEUUID());
}
