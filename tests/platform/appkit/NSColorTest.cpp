/*
 * Checks that colours survive keyed coding and that stored colours in other colour spaces turn
 * into device RGB. The tests use a coder backed by a map, so they can read what was encoded or
 * plant values by hand. A number for the colour space decides which key holds the components, and
 * these are numbers in a text separated by spaces. A refused colour comes back null and leaves an
 * error in the coder.
 */
#include "platform/appkit/NSColor.h"

#include "support/MapKeyedCoder.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

using testsupport::MapKeyedCoder;

TEST(NSColor, CodingKeepsEveryComponentExactly)
{
    // Neither 0.1 nor 1.0 / 3 is exact in binary, and the latter has no finite decimal form, so
    // writing too few digits would break the exact comparison below.
    const NSColorRef color = NSColor::colorWithDeviceRed(0.1, 1.0 / 3, 0.999999, 0.5);
    MapKeyedCoder coder;
    color->encodeWithCoder(coder);
    EXPECT_EQ(coder.values.value(QStringLiteral("NSColorSpace")).toInt(), 2);
    auto decoded = std::dynamic_pointer_cast<NSColor>(NSColor::initWithCoder(coder));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, *color);
    EXPECT_TRUE(coder.error.isEmpty());
}

TEST(NSColor, ComponentsAreLimitedToTheUnitRange)
{
    // Values outside 0 to 1 move to the nearer end: -0.5 becomes 0, while 2 and 7 become 1.
    const NSColorRef color = NSColor::colorWithDeviceRed(-0.5, 2, 0.5, 7);
    EXPECT_EQ(color->redComponent(), 0.0);
    EXPECT_EQ(color->greenComponent(), 1.0);
    EXPECT_EQ(color->blueComponent(), 0.5);
    EXPECT_EQ(color->alphaComponent(), 1.0);
}

TEST(NSColor, DecodingReadsThreeOrFourNumbersAndRefusesTheRest)
{
    // Three numbers give an opaque colour and a fourth is the alpha. The length 17 in the second
    // row keeps the closing zero byte, which the decoder must tolerate. A text object is refused
    // where bytes are expected, even with good numbers in it.
    struct Case {
        qint32 space;
        QVariant rgb;
        bool ok;
        double alpha;
    } cases[] = {
        {2, QByteArray("0.2 0.4 0.6"), true, 1.0},
        {1, QByteArray("0.2 0.4 0.6 0.25\0", 17), true, 0.25},
        {2, QByteArray("0.2 0.4"), false, 0},
        {2, QByteArray("0.2 0.4 0.6 1 1"), false, 0},
        {2, QByteArray("0.2 nan 0.6"), false, 0},
        {2, QByteArray("0.2 x 0.6"), false, 0},
        {5, QByteArray("0.2 0.4 0.6"), false, 0},
        {2, QStringLiteral("0.2 0.4 0.6"), false, 0},
        {2, QVariant(), false, 0},
    };
    for (const Case& c : cases) {
        MapKeyedCoder coder;
        coder.encodeInt32(QStringLiteral("NSColorSpace"), c.space);
        // The row with an invalid variant leaves the key out altogether, which tests a missing
        // entry and not an empty one.
        if (c.rgb.isValid())
            coder.encodeObject(QStringLiteral("NSRGB"), c.rgb);
        auto decoded = std::dynamic_pointer_cast<NSColor>(NSColor::initWithCoder(coder));
        EXPECT_EQ(bool(decoded), c.ok) << c.rgb.toString().toStdString() << " space " << c.space;
        EXPECT_EQ(coder.error.isEmpty(), c.ok);
        if (!c.ok) {
            EXPECT_PRED1(testsupport::isSentence, coder.error);
        }
        if (decoded) {
            EXPECT_EQ(decoded->alphaComponent(), c.alpha);
        }
    }
}

TEST(NSColor, GreyAndCMYKColoursBecomeDeviceRGB)
{
    // Spaces 3 and 4 read NSWhite and repeat the grey in all three channels; space 5 reads NSCMYK.
    // A number after the usual ones is the alpha, otherwise it is 1. For "1 0 0.5 0 0.25", full
    // cyan leaves red 0, no magenta leaves green 1, half yellow leaves blue 0.5, and alpha is
    // 0.25. Black alone at 0.5 lowers all three channels to 0.5.
    struct Case {
        qint32 space;
        const char* key;
        QByteArray components;
        bool ok;
        double red, green, blue, alpha;
    } cases[] = {
        {3, "NSWhite", "0.25", true, 0.25, 0.25, 0.25, 1},  {4, "NSWhite", "0.75 0.5", true, 0.75, 0.75, 0.75, 0.5},
        {5, "NSCMYK", "0 0 0 0", true, 1, 1, 1, 1},         {5, "NSCMYK", "1 0 0.5 0 0.25", true, 0, 1, 0.5, 0.25},
        {5, "NSCMYK", "0 0 0 0.5", true, 0.5, 0.5, 0.5, 1}, {5, "NSCMYK", "0 0 0", false, 0, 0, 0, 0},
        {4, "NSWhite", "inf", false, 0, 0, 0, 0},           {4, "NSRGB", "0.5", false, 0, 0, 0, 0},
        {6, "NSWhite", "0.5", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "space " << c.space << " " << c.components.toStdString());
        MapKeyedCoder coder;
        coder.encodeInt32(QStringLiteral("NSColorSpace"), c.space);
        coder.encodeObject(QString::fromLatin1(c.key), c.components);
        auto decoded = std::dynamic_pointer_cast<NSColor>(NSColor::initWithCoder(coder));
        // Fatal, but a refused row does not end the loop: there both sides are false, and the
        // component check below is skipped.
        ASSERT_EQ(bool(decoded), c.ok);
        EXPECT_EQ(coder.error.isEmpty(), c.ok);
        if (decoded) {
            EXPECT_EQ(*decoded, *NSColor::colorWithDeviceRed(c.red, c.green, c.blue, c.alpha));
        }
    }
}
