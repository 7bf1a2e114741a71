/*
 * Checks how the model cuts, turns, scales and exports the visible part of its picture, and that
 * the alpha mask goes through the same steps. A test installs a picture with setImage, sets crop,
 * rotation or output size directly in the model's fields, and then asks for a new image. Crops are
 * given with y upward, so top is the larger fraction, while the resulting pixels are addressed
 * from the upper left corner. Test pictures whose pixels tell their own position, or hold fine
 * detail, turn a wrong offset or poor filtering into a measurable difference.
 */
#include "document/model/UDataModel.h"

#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/COAlphaOps.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Each pixel tells where it came from: red and green the low bytes of x and y,
// blue their high nibbles.
CGImageRef addressedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)));
    }
    return CGImageCreateWithQImage(image);
}

// Reverses the code of addressedPicture() for the crop's first pixel, which tells where its upper
// left corner was. For (700, 600), red is 188, green 88 and blue 34, that is 2 and 2: 2 x 256 +
// 188 = 700 and 2 x 256 + 88 = 600. Four bits for each high part limit pictures to 4096 pixels a
// side.
QPoint origin(const CGImageRef& crop)
{
    const QRgb p = crop->qimage().pixel(0, 0);
    return {(qBlue(p) >> 4) * 256 + qRed(p), (qBlue(p) & 15) * 256 + qGreen(p)};
}

QSize size(const CGImageRef& image) { return image ? image->qimage().size() : QSize(); }

// A picture whose left third is transparent, the rest opaque red, with its mask.
void installHalfTransparent(TDataModel& model, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFF0000);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 3; ++x)
            image.setPixel(x, y, 0);
    }
    CGImageRef picture = CGImageCreateWithQImage(image);
    // The mask is made from the picture before the picture is moved away in the next step.
    CGImageRef mask = COALPHAOPS_COPYALPHAMASKFROMIMAGE(picture);
    model.setImage(std::move(picture), std::move(mask), QUrl());
}

class DataModelCrop : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
    TDataModel model;
};

} // namespace

TEST_F(DataModelCrop, CutsTheCropFromThePicture)
{
    // A fixed size of 0 leaves the size to the crop. With 1001 pixels, left is 100.1 and the width
    // 800.8, rounded to 100 and 801. For the fixed 300 x 200 at 0.9 and 0.125, the corner starts
    // at (900, 700) and would end at (1200, 900), so it moves back to (700, 600) within 1000 x
    // 800.
    struct Case {
        const char* what;
        int width, height;
        relRect crop;
        UInt32 fixWid, fixHig;
        QPoint at;
        QSize size;
    } cases[] = {
        {"the default crop", 1000, 800, TDataModel().theCropRect, 0, 0, {100, 80}, {800, 640}},
        {"the default crop read with y up",
         1000,
         800,
         CORELRECTS_SETRELRECT(0.1, 0.9, 0.9, 0.1),
         0,
         0,
         {100, 80},
         {800, 640}},
        {"fractions of pixels round to the nearest",
         1001,
         800,
         CORELRECTS_SETRELRECT(0.1, 0.9, 0.9, 0.1),
         0,
         0,
         {100, 80},
         {801, 640}},
        {"a side rounds as a length, not edge by edge",
         1000,
         800,
         CORELRECTS_SETRELRECT(0.1003, 0.9, 0.8004, 0.1),
         0,
         0,
         {100, 80},
         {700, 640}},
        {"a fixed size reaching beyond the right and lower edges moves inside",
         1000,
         800,
         CORELRECTS_SETRELRECT(0.9, 0.125, 1.0, 0.0),
         300,
         200,
         {700, 600},
         {300, 200}},
        {"a fixed size keeps its size",
         1000,
         800,
         CORELRECTS_SETRELRECT(0.1, 0.9, 0.2, 0.8),
         300,
         200,
         {100, 80},
         {300, 200}},
        {"the whole picture", 640, 480, CORELRECTS_SETRELRECT(0, 1, 1, 0), 0, 0, {0, 0}, {640, 480}},
    };
    for (const Case& c : cases) {
        model.setImage(addressedPicture(c.width, c.height), nullptr, QUrl());
        model.theCropRect = c.crop;
        model.fixWid = c.fixWid;
        model.fixHig = c.fixHig;
        const CGImageRef crop = model.createCrop();
        ASSERT_TRUE(crop) << c.what;
        EXPECT_EQ(size(crop), c.size) << c.what;
        EXPECT_EQ(origin(crop), c.at) << c.what;
    }
}

TEST_F(DataModelCrop, NothingWithoutAPictureOrMask)
{
    EXPECT_FALSE(model.createCrop());
    EXPECT_FALSE(model.createCropWithSize());
    EXPECT_FALSE(model.CreateExortImage());
    model.setImage(addressedPicture(40, 30), nullptr, QUrl());
    // The picture is present now but its mask is not, so the alpha functions still return nothing:
    // they do not derive a mask on demand.
    EXPECT_FALSE(model.createAlphaCrop());
    EXPECT_FALSE(model.createAlphaCropWithSize());
}

TEST_F(DataModelCrop, OutputSizeStretchesOnlyWhenBothSidesAreSet)
{
    model.setImage(addressedPicture(1250, 500), nullptr, QUrl());
    model.theCropRect = CORELRECTS_SETRELRECT(0.1, 1, 0.9, 0); // 1000 × 500
    // One side alone is ignored and the crop keeps its 1000 x 500. With both set, the result is
    // exactly 640 x 480 even though the proportions differ.
    model.xOut = 640;
    EXPECT_EQ(size(model.createCropWithSize()), QSize(1000, 500));
    model.yOut = 480;
    EXPECT_EQ(size(model.createCropWithSize()), QSize(640, 480));
    EXPECT_EQ(size(model.CreateExortImage()), QSize(640, 480));
}

// Rings finer than the output size can hold come out flat, in the picture and
// in its mask, also from a turned crop that is drawn on demand.
TEST_F(DataModelCrop, OutputSizeFiltersThePictureAndItsMask)
{
    model.setImage(CGImageCreateWithQImage(testsupport::zonePlate(600, 400)),
                   CGImageCreateWithQImage(testsupport::zonePlate(600, 400, QImage::Format_Grayscale8)), QUrl());
    model.theCropRect = CORELRECTS_SETRELRECT(0.05, 0.95, 0.95, 0.05); // 540 × 360
    // 216 / 540 and 144 / 360 are both 0.4, so the picture shrinks evenly and stretching plays no
    // part in the result.
    model.xOut = 216;
    model.yOut = 144;
    // The rings of a zone plate grow finer away from its centre, so the corner is where skipped
    // pixels would show up as false patterns.
    const QRect corner(0, 0, 43, 29);
    for (const float degrees : {0.0f, 0.5f}) {
        model.imgRotVal = degrees;
        const QImage colour = model.createCropWithSize()->qimage(), mask = model.createAlphaCropWithSize()->qimage();
        ASSERT_EQ(colour.size(), QSize(216, 144));
        ASSERT_EQ(mask.format(), QImage::Format_Grayscale8);
        EXPECT_LE(testsupport::levelDeviation(colour, corner), 2.0) << degrees;
        EXPECT_LE(testsupport::levelDeviation(mask, corner), 2.0) << degrees;
    }
}

TEST_F(DataModelCrop, FineRotationTurnsAboutTheCentreAndClearsTheCorners)
{
    QImage white(200, 100, QImage::Format_ARGB32_Premultiplied);
    white.fill(0xFFFFFFFF);
    model.setImage(CGImageCreateWithQImage(white), nullptr, QUrl());
    model.theCropRect = CORELRECTS_SETRELRECT(0, 1, 1, 0);
    model.imgRotVal = 10;
    const QImage turned = model.createCrop()->qimage();
    ASSERT_EQ(turned.size(), QSize(200, 100));
    // The crop keeps the picture's size while the content turns, so the corners are left uncovered
    // and must be transparent, not white or black.
    EXPECT_EQ(qAlpha(turned.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(turned.pixel(199, 99)), 0);
    EXPECT_EQ(turned.pixel(100, 50), 0xFFFFFFFFu);
}

// A turned crop is drawn for itself, a band at a time, not cut from the whole
// turned picture; it must show what lies under the crop there, and each part
// of it what drawing it whole gives.
TEST_F(DataModelCrop, TurnedCropIsWhatLiesUnderItOfTheTurnedPicture)
{
    model.setImage(CGImageCreateWithQImage(testsupport::grainyPicture(613, 411)), nullptr, QUrl());
    for (const float degrees : {7.5f, -3.25f, 44.9f}) {
        model.imgRotVal = degrees;
        model.theCropRect = CORELRECTS_SETRELRECT(0, 1, 1, 0);
        const QImage turned = model.createCrop()->qimage();
        model.theCropRect = CORELRECTS_SETRELRECT(0.05, 0.93, 0.9, 0.02);
        const CGImageRef crop = model.createCrop();
        // Makes sure that the piecewise drawing is really what gets tested; an image already held
        // in memory would satisfy the comparisons below more easily.
        ASSERT_TRUE(crop->drawsOnDemand());
        const QRect under(31, 29, 521, 374); // in whole pixels: 30.65, 28.77, 521.05 × 374.01
        ASSERT_EQ(crop->size(), under.size());
        // Two bands of full width and one small inner area. Each is given in the crop's own
        // coordinates, so it is shifted by the crop's corner to find the same place in the whole
        // turned picture.
        for (const QRect part : {QRect(0, 0, 521, 16), QRect(0, 201, 521, 32), QRect(37, 99, 101, 13)}) {
            // Drawn apart, the turned picture's edges may be smoothed a little differently.
            EXPECT_LT(
                testsupport::meanChannelDifference(crop->pixelsIn(part), turned.copy(part.translated(under.topLeft()))),
                0.1)
                << degrees << " at " << part.x() << ", " << part.y();
            // Within the same crop no tolerance is allowed, as a difference between a part and the
            // whole would appear as a seam between bands.
            EXPECT_EQ(crop->pixelsIn(part), crop->qimage().copy(part)) << degrees;
        }
    }
}

TEST_F(DataModelCrop, ExportImageIsOpaqueWithoutAlpha)
{
    model.setImage(addressedPicture(300, 200), nullptr, QUrl());
    const QImage exported = model.CreateExortImage()->qimage();
    // The default crop keeps 0.8 of each side: 240 of 300 and 160 of 200.
    ASSERT_EQ(exported.size(), QSize(240, 160));
    for (int y = 0; y < exported.height(); y += 7) {
        for (int x = 0; x < exported.width(); x += 7)
            ASSERT_EQ(qAlpha(exported.pixel(x, y)), 255) << x << ", " << y;
    }
    EXPECT_EQ(exported, model.createCrop()->qimage());
}

TEST_F(DataModelCrop, ExportImageCarriesThePicturesAlphaOnce)
{
    const QImage gradient = testsupport::gradientImage();
    CGImageRef picture = CGImageCreateWithQImage(gradient);
    CGImageRef mask = COALPHAOPS_COPYALPHAMASKFROMIMAGE(picture);
    model.setImage(std::move(picture), std::move(mask), QUrl());
    model.theCropRect = CORELRECTS_SETRELRECT(0, 1, 1, 0);
    const QImage exported = model.CreateExortImage()->qimage();
    // Half transparent stays half transparent, not a quarter.
    EXPECT_LE(testsupport::maxChannelDifference(exported, gradient), 1);
    EXPECT_EQ(size(model.createAlphaCrop()), gradient.size());
}

TEST_F(DataModelCrop, AfterAFineRotationTheMaskTurnsWithThePicture)
{
    installHalfTransparent(model, 300, 200);
    model.theCropRect = CORELRECTS_SETRELRECT(0, 1, 1, 0);
    model.imgRotVal = 20;
    const QImage crop = model.createCrop()->qimage();
    const QImage mask = model.createAlphaCrop()->qimage();
    const QImage exported = model.CreateExortImage()->qimage();
    ASSERT_EQ(exported.size(), crop.size());
    // Grey and colour edges are smoothed a little differently; a mask left unturned
    // would be off by whole levels along the slanted edges.
    int misplaced = 0;
    for (int y = 0; y < crop.height(); ++y) {
        for (int x = 0; x < crop.width(); ++x) {
            const int expected = qAlpha(crop.pixel(x, y));
            // Each comparison adds 0 or 1, so a pixel can count twice, once for the mask and once
            // for the export. The crop's own alpha is the reference for both.
            misplaced += std::abs(qGray(mask.pixel(x, y)) - expected) > 16;
            misplaced += std::abs(qAlpha(exported.pixel(x, y)) - expected) > 16;
        }
    }
    EXPECT_EQ(misplaced, 0);
}

TEST_F(DataModelCrop, ExportImageBracketsItsWorkWithTheBusyFlag)
{
    model.setImage(addressedPicture(50, 40), nullptr, QUrl());
    QSignalSpy busy(&model, &TDataModel::isWorkingChanged);
    bool sawBusy = false;
    // The flag is read while the signal is being sent, because it is false again once the export
    // returns. The two signals counted below are the switch to busy and the switch back.
    QObject::connect(&model, &TDataModel::isWorkingChanged, [&] { sawBusy = sawBusy || model.isWorking; });
    ASSERT_TRUE(model.CreateExortImage());
    EXPECT_EQ(busy.count(), 2);
    EXPECT_TRUE(sawBusy);
    EXPECT_FALSE(model.isWorking);
}
