/*
 * These tests turn and mirror a model's picture and check that mask, crop, aspect and sizes move
 * with it. The fixture's picture is 47 × 33 pixels with a mask and a crop that lies off centre, so
 * a wrong direction or a forgotten part shows in the numbers. Turns and flips are compared pixel
 * by pixel and have to be reversible without loss, while crops are compared with a small
 * tolerance. The last test covers a large picture without a mask, held by the model alone or
 * shared with another holder.
 */
#include "document/model/UDataModel.h"

#include "platform/imageio/Orientation.h"
#include "platform/quartz/ImageBuffer.h"

#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/COAlphaOps.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The sides are compared with a tolerance because turns and flips recompute them in floating
// point. The text names the step, as one test calls this several times.
void expectCrop(const relRect& actual, const relRect& expected, const char* what)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-6) << what;
    EXPECT_NEAR(actual.right, expected.right, 1e-6) << what;
    EXPECT_NEAR(actual.top, expected.top, 1e-6) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-6) << what;
}

class DataModelTurns : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        CGImageRef picture = CGImageCreateWithQImage(testsupport::gradientImage());
        // The mask has to be made before the next line moves the picture away.
        CGImageRef mask = COALPHAOPS_COPYALPHAMASKFROMIMAGE(picture);
        model.setImage(std::move(picture), std::move(mask), QUrl::fromLocalFile("/pictures/a.png"));
        model.theCropRect = CORELRECTS_SETRELRECT(0.1, 0.7, 0.6, 0.2);
        model.hAspect = 4;
        model.vAspect = 3;
        model.aspectRatio = 4.0f / 3.0f;
        model.fixWid = 300;
        model.fixHig = 200;
        model.xOut = 640;
        model.yOut = 480;
    }
    TDataModel model;
};

} // namespace

TEST_F(DataModelTurns, QuarterTurnMovesPictureMaskAndCropTogether)
{
    // The picture is 47 wide, so column 46 is the last. The pixel is read now because the turn
    // replaces the picture.
    const QRgb topRight = model.theImage->qimage().pixel(46, 0);
    model.turnImageCW();
    ASSERT_EQ(model.theImage->qimage().size(), QSize(33, 47));
    EXPECT_EQ(model.theImage->qimage().pixel(32, 46), topRight) << "the top-right corner turns to the bottom right";
    EXPECT_EQ(model.theAlpha->qimage().size(), QSize(33, 47));
    // With y counted upwards, a clockwise turn takes (x, y) to (y, 1 - x). The crop's height from
    // 0.2 to 0.7 becomes its width, and its width from 0.1 to 0.6 becomes the height from 0.4 to
    // 0.9.
    expectCrop(model.theCropRect, {0.2f, 0.7f, 0.9f, 0.4f}, "clockwise");
    EXPECT_EQ(model.hAspect, 3);
    EXPECT_EQ(model.vAspect, 4);
    EXPECT_FLOAT_EQ(model.aspectRatio, 0.75f);
    EXPECT_EQ(model.theURL, QUrl::fromLocalFile("/pictures/a.png"));

    model.turnImageCCW();
    EXPECT_EQ(model.theImage->qimage(), testsupport::gradientImage());
    expectCrop(model.theCropRect, CORELRECTS_SETRELRECT(0.1, 0.7, 0.6, 0.2), "and back");
}

TEST_F(DataModelTurns, FourTurnsRightGiveTheSameModel)
{
    const QImage picture = model.theImage->qimage(), mask = model.theAlpha->qimage();
    const relRect crop = model.theCropRect;
    QSignalSpy busy(&model, &TDataModel::isWorkingChanged);
    QSize expectedSize = picture.size();
    for (int turn = 1; turn <= 4; ++turn) {
        model.turnRight();
        expectedSize.transpose();
        EXPECT_EQ(model.theImage->qimage().size(), expectedSize) << "turn " << turn;
        // After an odd number of turns width and height are exchanged in the fixed size, the
        // output size and the aspect pair; after an even number they are back.
        const bool odd = turn % 2 == 1;
        EXPECT_EQ(model.fixWid, odd ? 200u : 300u) << "turn " << turn;
        EXPECT_EQ(model.xOut, odd ? 480u : 640u) << "turn " << turn;
        EXPECT_EQ(model.hAspect, odd ? 3 : 4) << "turn " << turn;
    }
    EXPECT_EQ(model.theImage->qimage(), picture);
    EXPECT_EQ(model.theAlpha->qimage(), mask);
    expectCrop(model.theCropRect, crop, "four turns");
    // isWorking changes twice in a turn, on at its start and off at its end: 4 × 2 = 8.
    EXPECT_EQ(busy.count(), 8);
    EXPECT_FALSE(model.isWorking);

    // A single turn to the left exchanges the sizes as well, so the output height takes the former
    // width of 640.
    model.turnLeft();
    EXPECT_EQ(model.theImage->qimage().size(), QSize(33, 47));
    EXPECT_EQ(model.yOut, 640u);
}

TEST_F(DataModelTurns, MirrorsFlipPictureMaskAndCrop)
{
    const QImage picture = model.theImage->qimage(), mask = model.theAlpha->qimage();
    model.mirrorImageH(false, true);
    EXPECT_EQ(model.theImage->qimage(), picture.mirrored(false, true));
    EXPECT_EQ(model.theAlpha->qimage(), mask.mirrored(false, true)) << "the mask flips with the picture";
    // The height from 0.2 to 0.7 becomes 1 - 0.7 = 0.3 to 1 - 0.2 = 0.8; the sides stay.
    expectCrop(model.theCropRect, CORELRECTS_SETRELRECT(0.1, 0.8, 0.6, 0.3), "vertical");
    EXPECT_TRUE(model.vMirror);
    EXPECT_FALSE(model.hMirror);

    // The arguments flip relative to the present state. The picture is already mirrored
    // vertically, so flipping both ways undoes that and leaves the horizontal mirror alone, in the
    // pixels as in the flags.
    model.mirrorH(true, true);
    EXPECT_EQ(model.theImage->qimage(), picture.mirrored(true, false));
    expectCrop(model.theCropRect, CORELRECTS_SETRELRECT(0.4, 0.7, 0.9, 0.2), "both");
    EXPECT_TRUE(model.hMirror);
    EXPECT_FALSE(model.vMirror);

    model.mirrorImageH(true, false);
    EXPECT_EQ(model.theImage->qimage(), picture);
    expectCrop(model.theCropRect, CORELRECTS_SETRELRECT(0.1, 0.7, 0.6, 0.2), "back");
}

TEST_F(DataModelTurns, NothingHappensWithoutAPicture)
{
    TDataModel empty;
    empty.xOut = 640;
    empty.hAspect = 4;
    QSignalSpy busy(&empty, &TDataModel::isWorkingChanged);
    // Without a picture the sizes must not be exchanged either, and isWorking must not flicker.
    empty.turnRight();
    empty.turnImageCCW();
    empty.mirrorImageH(true, true);
    EXPECT_EQ(empty.xOut, 640u);
    EXPECT_EQ(empty.hAspect, 4);
    EXPECT_FALSE(empty.hMirror);
    EXPECT_EQ(busy.count(), 0);
}

// A picture without a mask that the model holds alone is turned giving its
// rows back as they go; held elsewhere too, it stays whole there.
TEST(DataModelTurnsOfAPictureHeldAlone, GiveTheSameTurnAndLeaveOtherHoldersAlone)
{
    const QImage pixels = testsupport::grainyPicture(1500, 1100).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const bool alone : {true, false}) {
        SCOPED_TRACE(alone);
        // The rows are copied into a buffer of their own. A plain QImage copy would share its
        // pixels with the reference image, and the model would then not hold them alone.
        QImage stored = newImageBuffer(pixels.size(), pixels.format());
        for (int y = 0; y < pixels.height(); ++y)
            std::copy_n(pixels.constScanLine(y), pixels.bytesPerLine(), stored.scanLine(y));
        TDataModel model;
        // The buffer is moved in, so no second holder remains here.
        model.setImage(CGImageCreateWithQImage(std::move(stored)), nullptr, QUrl::fromLocalFile("/pictures/a.jpg"));
        // In the second round this pointer keeps the picture in use elsewhere, which the turn has
        // to respect.
        const CGImageRef other = alone ? nullptr : model.theImage;
        model.turnImageCW();
        ASSERT_TRUE(model.theImage);
        EXPECT_TRUE(model.theImage->qimage() == orientedUpright(pixels, ImageOrientation::Right));
        model.turnImageCCW();
        EXPECT_TRUE(model.theImage->qimage() == pixels);
        if (other) {
            // The turn must not have taken rows from a picture that someone else still holds.
            EXPECT_TRUE(other->qimage() == pixels);
        }
    }
}
