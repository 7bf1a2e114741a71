/*
 * Checks the conversion between RGB and hue, saturation and lightness in 16-bit components, first
 * against known colours and then by a round trip over a grid of byte colours.
 */
#include "platform/carbon/ColorPicker.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ColorPicker, KnownColoursToHueSaturationLightness)
{
    // A full turn of hue is 65536, so blue at two thirds is 43690.67, rounded to 43691. Lightness
    // is the mean of the largest and smallest component: 65535 / 2 rounds to 32768. The last row's
    // hue rounds up to a full turn and must wrap to 0.
    struct Case {
        const char* what;
        RGBColor rgb;
        HSLColor hsl;
    } cases[] = {
        {"red", {65535, 0, 0}, {0, 65535, 32768}},
        {"green", {0, 65535, 0}, {21845, 65535, 32768}},
        {"blue", {0, 0, 65535}, {43691, 65535, 32768}},
        {"grey has no hue or saturation", {30000, 30000, 30000}, {0, 0, 30000}},
        {"white", {65535, 65535, 65535}, {0, 0, 65535}},
        {"a red a hair short of a full turn", {65535, 0, 1}, {0, 65535, 32768}},
    };
    for (const Case& c : cases) {
        HSLColor hsl;
        RGB2HSL(c.rgb, hsl);
        EXPECT_EQ(hsl, c.hsl) << c.what << ": " << hsl.hue << " " << hsl.saturation << " " << hsl.lightness;
    }
}

TEST(ColorPicker, ByteColoursSurviveTheRoundTrip)
{
    // The colour effects convert bytes times 256 and back by dividing by 256.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 51) {
                HSLColor hsl;
                RGBColor back;
                RGB2HSL(RGBColor{UInt16(r * 256), UInt16(g * 256), UInt16(b * 256)}, hsl);
                HSL2RGB(hsl, back);
                // Dividing by 256 cuts off the fraction, so a small rounding loss can cost one
                // step.
                ASSERT_LE(std::abs(back.red / 256 - r), 1) << r << " " << g << " " << b;
                ASSERT_LE(std::abs(back.green / 256 - g), 1) << r << " " << g << " " << b;
                ASSERT_LE(std::abs(back.blue / 256 - b), 1) << r << " " << g << " " << b;
            }
}
