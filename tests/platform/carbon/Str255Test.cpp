/*
 * Checks byte strings capped at 255, their Mac OS Roman conversion and four-character codes.
 */
#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"

#include <gtest/gtest.h>

#include <string>

TEST(Str255, KeepsTheLeadingBytesBeyondCapacity)
{
    Str255 s(std::string(250, 'a'));
    s += "bcdefghij";
    // 250 + 9 bytes would make 259, so the last four, "ghij", are dropped.
    EXPECT_EQ(s.length(), 255u);
    EXPECT_EQ(s.view().substr(250), "bcdef");
}

TEST(Str255, RoundTripsMacRoman)
{
    const QString text = QStringLiteral("Caf\u00e9 \u2122 \u03c0 \u2026");
    const Str255 s = Str255::fromQString(text);
    // One byte per character; UTF-8 would take 16.
    EXPECT_EQ(s.length(), 10u);
    EXPECT_EQ(s.toQString(), text);
    EXPECT_TRUE(Str255::fromQString(QStringLiteral("\u4e2d")).empty()); // no Mac OS Roman byte
}

TEST(FourCharCode, PadsShortTextsWithBlanks)
{
    EXPECT_EQ(FOUR_CHAR_CODE("ok  "), FOUR_CHAR_CODE("ok"));
    EXPECT_EQ(FOUR_CHAR_CODE("not!"), 0x6E6F7421u);
}
