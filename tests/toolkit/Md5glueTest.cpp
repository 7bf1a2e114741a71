/*
 * Pins the MD5, SHA-1 and hex helpers to known results. The digests are compared as upper-case hex
 * text, 32 characters for MD5 and 40 for SHA-1. A null input and an empty one are kept apart: null
 * yields a run of zeros, empty yields the real digest of no bytes.
 */
#include "toolkit/md5glue.h"

#include <gtest/gtest.h>

TEST(Md5glue, DigestsTheRfcVectorsInUpperCase)
{
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MD5GLUE_HASHUTF8STRING(QString::fromLatin1(c.text)).str(), c.digest) << c.text;
}

TEST(Md5glue, NullTextGivesZerosAndOtherTextIsDigestedAsUtf8)
{
    // QString() is null, unlike the empty string in the vectors above, which has a digest of its
    // own.
    EXPECT_EQ(MD5GLUE_HASHUTF8STRING(QString()).str(), std::string(32, '0'));
    // "é" as the two bytes C3 A9, not the Latin-1 or Mac OS Roman byte.
    EXPECT_EQ(MD5GLUE_HASHUTF8STRING(QStringLiteral("\u00e9")).str(), "66DDCD97CFDEABB2F6FB8A999B4BC76F");
    // A lone surrogate has no UTF-8 form and is digested as "?".
    EXPECT_EQ(MD5GLUE_HASHUTF8STRING(QString(QChar(0xD800))).str(), "D1457B72C3FB323A2671125AEF3EAB5D");
}

TEST(Md5glue, HexDigitsAndSha1)
{
    EXPECT_EQ(MD5GLUE_NIB2CHAR(0), '0');
    EXPECT_EQ(MD5GLUE_NIB2CHAR(9), '9');
    EXPECT_EQ(MD5GLUE_NIB2CHAR(10), 'A');
    EXPECT_EQ(MD5GLUE_NIB2CHAR(15), 'F');
    // A nibble ends at 15, so 16 is the first value out of range and gives a question mark.
    EXPECT_EQ(MD5GLUE_NIB2CHAR(16), '?');
    // A small byte keeps its leading zero, so the text has two digits for it like any other.
    EXPECT_EQ(MD5GLUE_BYTE2HEX(0x0A).str(), "0A");
    EXPECT_EQ(MD5GLUE_BYTE2HEX(0xF0).str(), "F0");

    EXPECT_EQ(MD5GLUE_SHA1HASH2STRING(MD5GLUE_GETSHA1HASHFORCFDATA(QByteArray())).str(), std::string(40, '0'));
    // QByteArray("") is empty but not null, which is enough to get a digest.
    EXPECT_EQ(MD5GLUE_SHA1HASH2STRING(MD5GLUE_GETSHA1HASHFORCFDATA(QByteArray(""))).str(),
              "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(MD5GLUE_SHA1HASH2STRING(MD5GLUE_GETSHA1HASHFORCFDATA(QByteArray("abc"))).str(),
              "A9993E364706816ABA3E25717850C26C9CD0D89D");
}
