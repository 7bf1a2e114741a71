/*
 * Checks how a picture's rectangle is split into three equal text boxes, counted from the bottom,
 * with the scale from crop pixels to that rectangle. The scaled layout is optional and has to be
 * tested before use, while the unscaled one is returned directly.
 */
#include "document/model/TextBoxLayout.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testsupport::expectRectNear;

TEST(TextBoxLayout, ThirdsOfThePictureInCropPixels)
{
    // Each scale is a displayed side over a crop side: 600 / 3000 and 300 / 1500 both give 0.2.
    // The content is one box in crop pixels, 3000 wide and 1500 / 3 = 500 high.
    const auto layout = textBoxesOverPicture(CGRectMake(50, 100, 600, 300), 3000, 1500);
    ASSERT_TRUE(layout);
    expectRectNear(layout->frames[0], CGRectMake(50, 100, 600, 100), "lower");
    expectRectNear(layout->frames[1], CGRectMake(50, 200, 600, 100), "middle");
    expectRectNear(layout->frames[2], CGRectMake(50, 300, 600, 100), "upper");
    EXPECT_DOUBLE_EQ(layout->scale.width, 0.2);
    EXPECT_DOUBLE_EQ(layout->scale.height, 0.2);
    expectRectNear(layout->content, CGRectMake(0, 0, 3000, 500), "content");

    // A stretching output: x and y scale apart.
    const auto stretched = textBoxesOverPicture(CGRectMake(0, 0, 600, 300), 1000, 3000);
    ASSERT_TRUE(stretched);
    EXPECT_DOUBLE_EQ(stretched->scale.width, 0.6);
    EXPECT_DOUBLE_EQ(stretched->scale.height, 0.1);
}

TEST(TextBoxLayout, NoLayoutForACropBelowAPixel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One side below 1 or not a number is enough to refuse; exactly 1 x 1 is accepted.
    for (const auto& [wid, hig] : {std::pair{0.5, 100.0}, std::pair{100.0, 0.99}, std::pair{0.0, 0.0},
                                   std::pair{-3.0, 10.0}, std::pair{nan, 10.0}})
        EXPECT_FALSE(textBoxesOverPicture(CGRectMake(0, 0, 600, 300), wid, hig)) << wid << " " << hig;
    EXPECT_TRUE(textBoxesOverPicture(CGRectMake(0, 0, 1, 1), 1, 1));
}

TEST(TextBoxLayout, UnscaledBandsOfTheRect)
{
    const TextBoxLayout layout = textBoxesUnscaled(CGRectMake(1, 1, 300, 150));
    expectRectNear(layout.frames[0], CGRectMake(1, 1, 300, 50), "lower");
    expectRectNear(layout.frames[2], CGRectMake(1, 101, 300, 50), "upper");
    EXPECT_EQ(layout.scale.width, 1);
    EXPECT_EQ(layout.scale.height, 1);
    expectRectNear(layout.content, CGRectMake(0, 0, 300, 50), "content");
}
