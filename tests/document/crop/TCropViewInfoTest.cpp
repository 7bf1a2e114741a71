/*
 * Checks the text that cropInfoText and pptInfoText give for a model, and how typed aspect fields
 * become numbers and whole pixels. The fixture builds its crops through 32-bit floats at an
 * inexact scale, as a view would, so the expected pixel counts also show that this rounding error
 * does not reach the text.
 */
#include "document/crop/TCropViewInfo.h"
#include "document/model/AspectRules.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

namespace {

// A 3000 x 2000 picture shown at 598 points wide (a scale that is no exact
// binary fraction), the crop in the 32-bit floats the view keeps.
class CropInformation : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        model.setImage(testsupport::solidPicture(3000, 2000, qRgb(51, 102, 153)), nullptr, QUrl());
    }
    // The crop of those pixels as the view stores it in the model.
    relRect cropOfPixels(double x, double y, double w, double h) const
    {
        // One picture pixel is 598 / 3000, about 0.1993 points. The narrowing to float comes
        // before the conversion to a relative crop, so that crop carries the rounding error of a
        // stored view rectangle.
        const double s = target.size.width / 3000;
        const CGRect shown =
            CGRectMake(float(target.origin.x + s * x), float(target.origin.y + s * y), float(s * w), float(s * h));
        return CORELRECTS_CGRECT2REL(shown, target);
    }
    TDataModel model;
    const CGRect target = CGRectMake(1, 1, 598, 2000 * 598.0 / 3000);
};

} // namespace

TEST_F(CropInformation, WithoutModelOrPicture)
{
    EXPECT_EQ(cropInfoText(nullptr), "Initializing...");
    EXPECT_EQ(pptInfoText(nullptr, 1, 1), "Margin: Initializing...");
    TDataModel empty;
    EXPECT_EQ(cropInfoText(&empty), "No Image.");
    EXPECT_EQ(pptInfoText(&empty, 1, 1), "Margins: No Image.");
}

TEST_F(CropInformation, SourceCropAndAspectInPixels)
{
    struct Case {
        relRect crop;
        const char* text;
    };
    // Crop sizes are rounded to the nearest pixel, so 1000.7 by 1000.2 reads 1001x1000, while the
    // ratio 1920 / 1080 = 1.7778 reads 1.77.
    const Case cases[] = {
        {cropOfPixels(300, 200, 2400, 1600), "Source: 3000x2000\nCrop: 2400x1600\nAspect: 1.50 iPhone"},
        {cropOfPixels(0, 0, 1000.7, 1000.2), "Source: 3000x2000\nCrop: 1001x1000\nAspect: 1.0 Square"},
        {cropOfPixels(10, 10, 1920, 1080), "Source: 3000x2000\nCrop: 1920x1080\nAspect: 1.77 16:9 - HDTV"},
    };
    for (const Case& c : cases) {
        model.theCropRect = c.crop;
        EXPECT_EQ(cropInfoText(&model), c.text);
    }
}

TEST_F(CropInformation, FixedSizeShowsTheFixedSizeAndSaysSo)
{
    model.aspectIndex = AspectCode::FixedSize;
    model.fixWid = 1234;
    model.fixHig = 800;
    // A 10 by 10 crop that disagrees with the fixed size: the text must take 1234x800, and the
    // ratio 1234 / 800 = 1.54, from the fields.
    model.theCropRect = cropOfPixels(0, 0, 10, 10);
    EXPECT_EQ(cropInfoText(&model), "Source: 3000x2000\nCrop: 1234x800 (fixed)\nAspect: 1.54 3:2, 14:9 - 35mm");
}

TEST_F(CropInformation, PassePartoutStates)
{
    EXPECT_EQ(pptInfoText(&model, 3000, 2000), "Margins OFF.");
    model.passePartoutActive = true;
    model.pptWid = 3;
    model.pptHig = 0;
    EXPECT_EQ(pptInfoText(&model, 3000, 2000), "Margins active, not yet fully defined.");
    model.pptHig = 2;
    EXPECT_EQ(pptInfoText(&model, 0, 2000), "Margins active, not yet fully defined.");

    // The default margin of 0.2 leaves 84 % of each side (2520 of 3000, not 2519.9).
    EXPECT_EQ(pptInfoText(&model, 3000, 2000), "Using 3000.0 x 2000.0 size, passe partout region is 2520.0 x 1680.0");
    // A square region is bounded by the shorter side: 84 % of 500 is 420 both ways. 1000.25 is
    // exact in a float, so its one-decimal text is a tie and comes out as 1000.2.
    model.pptWid = 1;
    model.pptHig = 1;
    EXPECT_EQ(pptInfoText(&model, 1000.25f, 500), "Using 1000.2 x 500.0 size, passe partout region is 420.0 x 420.0");
}

TEST(AspectField, ReadsEitherDecimalSeparator)
{
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"1024", 1024},     {"12.5", 12.5f}, {"12,5", 12.5f}, {" 7,25 ", 7.25f}, {",5", 0.5f},
        {"30.5 cm", 30.5f}, {"", 0},         {"abc", 0},      {"-4", 0},         {"3.2.1", 3.2f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(aspectFieldValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(AspectField, WholePixelsTruncateAndSaturate)
{
    EXPECT_EQ(wholePixels(640.9), 640u);
    EXPECT_EQ(wholePixels(-3), 0u);
    // Values above the 32-bit range stop at its maximum; a plain cast of such a double would be
    // undefined.
    EXPECT_EQ(wholePixels(1e20), 4294967295u);
}
