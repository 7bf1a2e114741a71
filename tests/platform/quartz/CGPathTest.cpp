/*
 * Checks the bounding boxes of paths made from a rectangle, from points and from nothing.
 */
#include "platform/quartz/CGPath.h"

#include <gtest/gtest.h>

TEST(CGPath, BoundingBoxOfRectsAndLines)
{
    EXPECT_EQ(CGPathGetBoundingBox(CGPathCreateWithRect(CGRectMake(10, 20, -5, 30))), CGRectMake(5, 20, 5, 30));

    const CGAffineTransform shift = CGAffineTransformMakeTranslation(100, 0);
    CGMutablePathRef path = CGPathCreateMutable();
    CGPathMoveToPoint(path, nullptr, 0, 0);
    // The transform applies to this point alone: (10, -4) becomes (110, -4).
    CGPathAddLineToPoint(path, &shift, 10, -4);
    EXPECT_EQ(CGPathGetBoundingBox(path), CGRectMake(0, -4, 110, 4));

    EXPECT_TRUE(CGRectIsNull(CGPathGetBoundingBox(CGPathCreateMutable())));
    EXPECT_TRUE(CGRectIsNull(CGPathGetBoundingBox(nullptr)));
}
