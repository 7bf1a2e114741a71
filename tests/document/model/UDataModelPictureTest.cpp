/*
 * These tests give a model plain pictures of known size and check what it derives from them:
 * bounds, crop, aspect pair, fixed and output sizes, and the passe-partout. A picture enters
 * through setImage or reSetWithImage; the second also takes the file's properties and a flag that
 * decides whether the turn state is cleared. How the crop follows a new picture depends on
 * aspectIndex, and on a picture having been there before. The last tests cover the correction to a
 * ratio and the signals that announce the aspect.
 */
#include "document/model/UDataModel.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

CGImageRef picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so they get one opaque colour; the checks here
    // depend on the size alone.
    image.fill(0xFF336699);
    return CGImageCreateWithQImage(image);
}

// Each test gets a new fixture and so a new model without a picture, which the zero-size and
// first-picture tests rely on.
class DataModelPicture : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
    TDataModel model;
};

} // namespace

TEST_F(DataModelPicture, NewPictureResetsTurnsAndMarksTheMetadataUpright)
{
    model.imgRotVal = 5;
    model.hMirror = true;
    model.vMirror = true;
    model.turnCount = 2;
    // The orientation stands both at the top level and inside {TIFF}. The checks below expect the
    // top one to become 1, the Software entry to be replaced, and the {Exif} group to pass through
    // unchanged.
    const QVariantMap properties{{"Orientation", 6},
                                 {"{TIFF}", QVariantMap{{"Orientation", 6}, {"Software", "camera"}}},
                                 {"{Exif}", QVariantMap{{"FNumber", 2.8}}}};
    model.reSetWithImage(picture(40, 30), nullptr, properties, QUrl::fromLocalFile("/p/a.jpg"), true);
    EXPECT_EQ(model.imgRotVal, 0);
    EXPECT_FALSE(model.hMirror);
    EXPECT_FALSE(model.vMirror);
    EXPECT_EQ(model.turnCount, 0u);
    EXPECT_EQ(model.theURL, QUrl::fromLocalFile("/p/a.jpg"));
    EXPECT_EQ(model.theExifInfo.value("Orientation").toInt(), 1);
    EXPECT_EQ(model.theExifInfo.value("{TIFF}").toMap().value("Software").toString(), "qo/r luma vista 2.1.2");
    EXPECT_EQ(model.theExifInfo.value("{Exif}").toMap().value("FNumber").toDouble(), 2.8);

    // With the flag false the angle survives. Empty properties must also leave the metadata empty,
    // so the upright mark is not added to a picture that came without any.
    model.imgRotVal = 5;
    model.reSetWithImage(picture(40, 30), nullptr, {}, QUrl(), false);
    EXPECT_EQ(model.imgRotVal, 5) << "kept without reset";
    EXPECT_TRUE(model.theExifInfo.isEmpty());
}

TEST_F(DataModelPicture, BoundsAndCropSize)
{
    // Starting at 7 shows that the call writes zeros when there is no picture, instead of leaving
    // its arguments alone.
    float wid = 7, hig = 7;
    model.getCurrentWid(wid, hig);
    EXPECT_EQ(wid, 0);
    EXPECT_EQ(hig, 0);
    EXPECT_EQ(model.imageBounds(), CGRectZero);

    // The crop of a new model spans 0.1 to 0.9 on both axes, so 0.8 × 1000 gives 800 and 0.8 × 800
    // gives 640.
    model.setImage(picture(1000, 800), nullptr, QUrl());
    EXPECT_EQ(model.imageBounds(), CGRectMake(0, 0, 1000, 800));
    model.getCurrentWid(wid, hig);
    EXPECT_FLOAT_EQ(wid, 800);
    EXPECT_FLOAT_EQ(hig, 640);
    model.fixHig = 100;
    model.getCurrentWid(wid, hig);
    EXPECT_FLOAT_EQ(wid, 800) << "each fixed side replaces its own";
    EXPECT_EQ(hig, 100);
}

TEST_F(DataModelPicture, AspectFollowsANewPicture)
{
    model.setImage(picture(1000, 800), nullptr, QUrl());
    model.hAspect = 300;
    model.vAspect = 200;

    // Fixed size larger than the new picture: the whole picture, at its size.
    model.aspectIndex = AspectCode::FixedSize;
    // One side too large is enough: 1200 exceeds the new width of 600 while 200 would fit the
    // height of 400, yet both sides are replaced by the picture's.
    model.fixWid = 1200;
    model.fixHig = 200;
    model.xOut = 50;
    // The spy starts after the fields are set up, so its count covers the replacement of the
    // picture alone.
    QSignalSpy refreshed(&model, &TDataModel::hAspectChanged);
    model.reSetWithImage(picture(600, 400), nullptr, {}, QUrl(), true);
    EXPECT_EQ(model.fixWid, 600u);
    EXPECT_EQ(model.fixHig, 400u);
    EXPECT_EQ(model.theCropRect, (relRect{0, 1, 0, 1}));
    EXPECT_EQ(model.xOut, 0u);
    EXPECT_EQ(model.hAspect, 600);
    EXPECT_EQ(model.lastVAspect, 400);
    EXPECT_EQ(refreshed.count(), 1);

    // Fixed size that fits: the crop moves so that it stays inside.
    model.fixWid = 300;
    model.fixHig = 200;
    // A width of 300 in 1000 pixels is 0.3. Starting at 0.9 the crop would end at 1.2, so its left
    // side has to move back to 0.7.
    model.theCropRect = CORELRECTS_SETRELRECT(0.9, 0.5, 1.0, 0.4);
    model.reSetWithImage(picture(1000, 800), nullptr, {}, QUrl(), true);
    EXPECT_NEAR(model.theCropRect.left, 0.7, 1e-6);

    // Free: the pair becomes the crop's size.
    model.aspectIndex = AspectCode::Free;
    // The crop covers 0.8 of both sides, which is 400 × 400 pixels in the new picture; the fixed
    // size left from the step before is cleared.
    model.theCropRect = CORELRECTS_SETRELRECT(0.1, 0.9, 0.9, 0.1);
    model.reSetWithImage(picture(500, 500), nullptr, {}, QUrl(), true);
    EXPECT_EQ(model.fixWid, 0u);
    EXPECT_FLOAT_EQ(model.hAspect, 400);
    EXPECT_FLOAT_EQ(model.vAspect, 400);

    // Output size: the largest crop of its ratio inside the old crop.
    model.aspectIndex = AspectCode::OutputSize;
    // The ratio is 200 : 100, or 2. Inside the old crop of 400 × 400 pixels the largest such area
    // is 400 × 200, in fractions 0.8 × 0.4.
    model.xOut = 200;
    model.yOut = 100;
    model.reSetWithImage(picture(500, 500), nullptr, {}, QUrl(), true);
    EXPECT_EQ(model.hAspect, 200);
    EXPECT_NEAR(model.theCropRect.right - model.theCropRect.left, 0.8, 1e-6);
    EXPECT_NEAR(model.theCropRect.top - model.theCropRect.bottom, 0.4, 1e-6);

    // A preset: corrected to the ratio and kept inside; output size dropped.
    model.aspectIndex = AspectCode(3);
    model.aspectRatio = 2;
    model.theCropRect = CORELRECTS_SETRELRECT(0.1, 0.9, 0.9, 0.1);
    model.reSetWithImage(picture(500, 500), nullptr, {}, QUrl(), true);
    EXPECT_EQ(model.xOut, 0u);
    // The ratio is one of pixels, so the crop is converted first; its fractions would show the
    // same ratio only because this picture is square.
    const CGRect crop = CORELRECTS_REL2CGRECT(model.theCropRect, model.imageBounds());
    EXPECT_NEAR(crop.size.width / crop.size.height, 2, 1e-3);
    EXPECT_GE(crop.origin.x, -1e-6);
    EXPECT_LE(crop.origin.x + crop.size.width, 500 + 1e-3);
}

// The same fixed size as in the test above, larger than the picture, but no picture came before.
// The aspect rules are not applied then, and 1200 stays although the picture is 600 wide.
TEST_F(DataModelPicture, FirstPictureLeavesTheAspectAlone)
{
    model.aspectIndex = AspectCode::FixedSize;
    model.hAspect = 300;
    model.vAspect = 200;
    model.fixWid = 1200;
    model.reSetWithImage(picture(600, 400), nullptr, {}, QUrl(), true);
    EXPECT_EQ(model.fixWid, 1200u);
}

TEST_F(DataModelPicture, PassePartoutIsTheRatioInsideTheMarginBox)
{
    const CGRect r = CGRectMake(0, 0, 1000, 500);
    EXPECT_EQ(model.calculatePasspartout(r), r) << "off";
    model.passePartoutActive = true;
    EXPECT_EQ(model.calculatePasspartout(r), r) << "no ratio";
    // For a square the height is the limit: 500 × 0.84 = 420, and the width follows from the
    // ratio. The result stays centred on the middle of the outer rectangle at (500, 250).
    model.pptWid = 1;
    model.pptHig = 1;
    const CGRect inner = model.calculatePasspartout(r);
    EXPECT_NEAR(inner.size.height, 420, 1e-3) << "84 % of the height";
    EXPECT_NEAR(inner.size.width, 420, 1e-3);
    EXPECT_NEAR(CGRectGetMidX(inner), 500, 1e-3);
    EXPECT_NEAR(CGRectGetMidY(inner), 250, 1e-3);
}

TEST_F(DataModelPicture, AspectCorrectionAnchorsTheOppositeCornerOrTheCentre)
{
    model.aspectRatio = 2;
    // The square of 200 has to become twice as wide as high. The second argument is the handle
    // being dragged, and it decides which part of the rectangle stays in place. The y axis points
    // up, so the smallest y is the bottom edge.
    const CGRect r = CGRectMake(100, 100, 200, 200);
    const CGRect corner = model.AdjustCrop(r, 1); // top-left handle: the bottom-right corner stays
    EXPECT_EQ(CGRectGetMaxX(corner), 300);
    EXPECT_EQ(CGRectGetMinY(corner), 100);
    EXPECT_NEAR(corner.size.width / corner.size.height, 2, 1e-6);
    const CGRect edge = model.AdjustCrop(r, 4); // right edge: width kept, about the centre
    EXPECT_EQ(edge.size.width, 200);
    EXPECT_EQ(edge.size.height, 100);
    EXPECT_EQ(CGRectGetMidY(edge), 200);
    // The height of 200 is kept here, so the width grows to 400; with the right edge it was the
    // width that stayed and the height that shrank to 100.
    const CGRect top = model.AdjustCrop(r, 2); // top edge: height kept
    EXPECT_EQ(top.size.height, 200);
    EXPECT_EQ(top.size.width, 400);
}

TEST_F(DataModelPicture, SaveAspectRefreshesAndRemembers)
{
    model.hAspect = 16;
    model.vAspect = 9;
    // The pair was written straight into the fields before the spies exist, so the signals counted
    // are those sent by saveAspect itself.
    QSignalSpy h(&model, &TDataModel::hAspectChanged), v(&model, &TDataModel::vAspectChanged);
    model.saveAspect();
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(v.count(), 1);
    EXPECT_EQ(model.lastHAspect, 16);
    EXPECT_EQ(model.lastVAspect, 9);
}

// Controls bound to the code or the pair read the rest of the aspect when they
// hear of it: every field is in before the one announcement of each.
TEST_F(DataModelPicture, SetAspectInstallsEverythingThenAnnouncesOnce)
{
    AspectSetting s;
    s.code = s.lastCode = AspectCode::OutputSize;
    s.h = s.lastH = 640;
    s.v = s.lastV = 480;
    s.ratio = 4.0f / 3;
    s.xOut = 640;
    s.yOut = 480;
    s.crop = CORELRECTS_SETRELRECT(0, 1, 1, 0);
    // Holds a snapshot of the whole setting, taken inside the slot at the moment a signal arrives.
    std::vector<AspectSetting> heard;
    for (auto changed : {&TDataModel::aspectIndexChanged, &TDataModel::hAspectChanged, &TDataModel::vAspectChanged})
        QObject::connect(&model, changed, [&] { heard.push_back(model.aspectSetting()); });
    model.setAspect(s);
    ASSERT_EQ(heard.size(), 3u) << "the code and each side of the pair, once each";
    // A signal sent before the last field was stored would leave a snapshot that differs from s.
    for (const AspectSetting& atSignal : heard)
        EXPECT_EQ(atSignal, s);
    model.setAspect(s);
    EXPECT_EQ(heard.size(), 6u) << "announced again unchanged, so that bound controls show it again";
}
