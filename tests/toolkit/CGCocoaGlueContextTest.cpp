/*
 * Checks how the bitmap context allocators turn a rectangle into pixel sizes, row strides and, for
 * bad sizes, a null result. Colour and grey contexts differ for sizes below one pixel: the first
 * are raised to 1, the second refused.
 */
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

namespace {

struct ContextCase {
    CGRect rect;
    std::size_t width, height;
};

} // namespace

// Sizes are cut down, not rounded (10.9 gives 10), then raised to at least 1, so 0.4, 0 and -5
// give 1. The origin has no effect, and 40000 shows that widths past the 16-bit range survive.
TEST(CGCocoaGlueContexts, RgbContextSizes)
{
    const ContextCase cases[] = {
        {CGRectMake(0, 0, 0.4, 0.4), 1, 1},      {CGRectMake(0, 0, 10.9, 3.2), 10, 3},
        {CGRectMake(-50, 70, 10.9, 3.2), 10, 3}, {CGRectMake(0, 0, 0, -5), 1, 1},
        {CGRectMake(0, 0, 40000, 4), 40000, 4},
    };
    for (const auto& [rect, width, height] : cases) {
        CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(rect, false);
        ASSERT_TRUE(c);
        EXPECT_EQ(CGBitmapContextGetWidth(c), width);
        EXPECT_EQ(CGBitmapContextGetHeight(c), height);
        // Four bytes a pixel with no padding: width 10 gives rows of 40 bytes.
        EXPECT_EQ(CGBitmapContextGetBytesPerRow(c), 4 * width);
        EXPECT_EQ(CGBitmapContextGetQImage(c)->format(), QImage::Format_ARGB32_Premultiplied);
    }
}

TEST(CGCocoaGlueContexts, RgbContextTooLargeIsNil)
{
    // 3e9 does not fit a signed 32-bit width. In the next line each side fits, but the product of
    // 4e12 pixels is too large.
    EXPECT_FALSE(CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 3e9, 1), true));
    EXPECT_FALSE(CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 2e6, 2e6), true));
}

TEST(CGCocoaGlueContexts, GreyContextSizesAndStride)
{
    // 0.5 is cut to 0, which the grey allocator refuses in either direction and for both memory
    // kinds.
    EXPECT_FALSE(CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, 0.5, 10), true));
    EXPECT_FALSE(CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, 10, 0.5), false));

    for (bool platformMemory : {true, false}) {
        CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, 5.7, 3), platformMemory);
        ASSERT_TRUE(c);
        EXPECT_EQ(CGBitmapContextGetWidth(c), 5u);
        EXPECT_EQ(CGBitmapContextGetHeight(c), 3u);
        EXPECT_EQ(CGBitmapContextGetBitsPerPixel(c), 8u);
        const std::size_t stride = CGBitmapContextGetBytesPerRow(c);
        // Platform memory may pad its rows, so the stride is only bounded from below here.
        EXPECT_GE(stride, 5u);
        if (!platformMemory) {
            EXPECT_EQ(stride, 5u) << "own buffer has unpadded rows";
        }
        // Reported stride is the real one: the bottom row (y = 0) is the last in memory.
        CGContextSetGrayFillColor(c, 1, 1);
        CGContextFillRect(c, CGRectMake(0, 0, 5, 1));
        const auto* bytes = static_cast<const unsigned char*>(CGBitmapContextGetData(c));
        // Row 2, column 4 is the last pixel of the filled row: byte 14 when the stride is 5. The
        // row above and the first byte must still be 0, which fails if the fill lands in the wrong
        // row.
        EXPECT_EQ(bytes[2 * stride + 4], 255);
        EXPECT_EQ(bytes[1 * stride + 4], 0);
        EXPECT_EQ(bytes[0], 0);
    }
}
