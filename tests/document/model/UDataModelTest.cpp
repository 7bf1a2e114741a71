/*
 * These tests check what a new model starts with, how its properties announce changes, and what
 * survives being archived and read again. The default texts and logos come from globals that are
 * set up before a model is built. The archive tests share one path: a model goes through save to
 * bytes and through open to a second model, which is compared with the first and, for the fields
 * that are not archived, with a new one. A picture that cannot be encoded has to fail the save as
 * a whole.
 */
#include "document/model/UDataModel.h"
#include "document/model/globalImages.h"
#include "document/model/globals.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/COAlphaOps.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using testsupport::alerts;

namespace {

// Unlike a fixture with a model as its member, this one leaves it to the tests to create models.
// Members are built before SetUp runs, and a model made then would come before the globals it
// takes its defaults from.
class DataModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        GLOBALS_INITGLOBALS();
        GLOBALIMAGES_INITGLOBALIMAGES();
    }
};

// A failure is recorded with EXPECT because ASSERT needs a function that returns nothing. The test
// goes on after it, with whatever data the result holds.
QByteArray save(const TDataModelRef& model)
{
    const ArchiveResult result = archiveDataModel(model);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    return result.data;
}

// May hand back null after a recorded failure, so the callers assert on the model before they use
// it.
TDataModelRef open(const QByteArray& data)
{
    const DataModelReadResult result = unarchiveDataModel(data);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    return result.model;
}

CGImageRef partialAlphaPicture() { return CGImageCreateWithQImage(testsupport::gradientImage()); }

// A model with every archived field away from its default, and some fields
// that are not archived changed too.
TDataModelRef editedModel()
{
    auto model = std::make_shared<TDataModel>();
    model->imgRotVal = -12.5f;
    model->theCropRect = CORELRECTS_SETRELRECT(0.125, 0.75, 0.875, 0.25);
    model->fixWid = 640;
    model->fixHig = 480;
    // Larger than 2147483647, the most a signed 32-bit number holds, so a round trip through a
    // signed type would show.
    model->xOut = 3000000000u;
    model->yOut = 7;
    model->passePartoutActive = true;
    model->pptWid = 3;
    model->pptHig = 2;
    model->pptSize = 0.35f;
    model->theExifInfo = {{QStringLiteral("{Exif}"), QVariantMap{{QStringLiteral("FNumber"), 2.8}}},
                          {QStringLiteral("Orientation"), 1}};
    model->theName = QStringLiteral("Strand bei Nacht");
    model->turnCount = 3;
    model->hMirror = true;
    model->useAdvancedMode = true;
    // No picture and no mask, just the address, so the archive can be tested without any encoding.
    // The space in the name has to survive too.
    model->setImage(nullptr, nullptr, QUrl::fromLocalFile(QStringLiteral("/home/me/Bilder/strand 1.jpg")));
    // Not archived:
    model->aspectIndex = AspectCode(5);
    model->hAspect = 16;
    model->vAspect = 9;
    model->useText = true;
    model->upperAlpha = 0.3f;
    model->logoAlpha = 0.7f;
    model->theCopyrightNotice = QStringLiteral("mine");
    model->upper = NSAttributedString::fromHtml(QStringLiteral("<b>edited</b>"));
    return model;
}

} // namespace

TEST_F(DataModel, NewModelTakesTheGlobalsAndDefaults)
{
    const TDataModel model;
    EXPECT_EQ(model.theCropRect, CORELRECTS_SETRELRECT(0.1, 0.1, 0.9, 0.9));
    // The crop is built from double values but stored as float, so it equals 0.9f exactly.
    EXPECT_EQ(model.theCropRect.right, 0.9f);
    EXPECT_EQ(model.upper, U_GLOBALS_GDEFAULTUPPER);
    EXPECT_EQ(model.middle, U_GLOBALS_GDEFAULTMIDDLE);
    EXPECT_EQ(model.lower, U_GLOBALS_GDEFAULTLOWER);
    // Keeps the comparisons above from passing merely because the model's text and the global are
    // both empty; the null checks on the logos do the same for the pointers.
    EXPECT_FALSE(model.upper.isEmpty());
    EXPECT_EQ(model.theLogo, U_GLOBALIMAGES_GDEFAULTLOGO);
    EXPECT_NE(model.theLogo, nullptr);
    EXPECT_EQ(model.qorLogo, U_GLOBALIMAGES_GQORLOGO);
    EXPECT_NE(model.qorLogo, nullptr);
    EXPECT_EQ(model.theImage, nullptr);
    EXPECT_TRUE(model.theFxList.isEmpty());
    EXPECT_EQ(model.pptSize, 0.2f);
    EXPECT_EQ(model.middleAlpha, 0.5f);
    EXPECT_EQ(model.logoBlendMode, 1);
    EXPECT_EQ(model.theCopyrightNotice, QStringLiteral("Copyright 2011 by someone"));
    // One sum checks four components: with none above 1, it reaches 4 only if the colour is opaque
    // white.
    EXPECT_EQ(model.noticeColor.red + model.noticeColor.green + model.noticeColor.blue + model.noticeColor.alpha, 4.0);
    EXPECT_EQ(model.description(), QStringLiteral("TDataModel descriptor not implemented"));
}

TEST_F(DataModel, BoxTextsAreTheModelsOwn)
{
    TDataModel first;
    const TDataModel second;
    // Both models began with the same global text. Replacing it in one must reach neither the
    // other model nor the global that later models start from.
    first.upper = NSAttributedString::fromHtml(QStringLiteral("changed"));
    EXPECT_EQ(second.upper, U_GLOBALS_GDEFAULTUPPER);
    EXPECT_EQ(U_GLOBALS_GDEFAULTUPPER.string(), QStringLiteral("Upper Text"));
}

TEST_F(DataModel, KeyedFieldsSignalTheirChanges)
{
    TDataModel model;
    // The properties are addressed by name through Qt's meta-object, as bindings do, and not
    // through the C++ fields.
    const struct {
        const char* key;
        QVariant value;
    } cases[] = {{"hAspect", 16.0f},  {"vAspect", 9.0f},   {"aspectIndex", 26u}, {"useAdvancedMode", true},
                 {"isWorking", true}, {"imgRotVal", 2.5f}, {"pptSize", 0.5f},    {"passePartoutActive", true}};
    for (const auto& c : cases) {
        // The notify signal is looked up from the property itself, so the table needs no signal of
        // its own for a key.
        const QMetaProperty property = model.metaObject()->property(model.metaObject()->indexOfProperty(c.key));
        QSignalSpy spy(&model, property.notifySignal());
        EXPECT_TRUE(model.setProperty(c.key, c.value)) << c.key;
        EXPECT_EQ(spy.count(), 1) << c.key;
        EXPECT_EQ(model.property(c.key), c.value) << c.key;
    }
    // The plain number 26 written through the property has to arrive in the field as this enum
    // value.
    EXPECT_EQ(model.aspectIndex, AspectCode::CustomRatio);
}

TEST_F(DataModel, RoundTripWithoutPictureKeepsTheArchivedFields)
{
    const TDataModelRef saved = editedModel();
    const TDataModelRef back = open(save(saved));
    // The checks below dereference the model, so the test has to stop here if reading gave none.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->imgRotVal, saved->imgRotVal);
    EXPECT_EQ(back->theCropRect, saved->theCropRect);
    EXPECT_EQ(back->fixWid, 640u);
    EXPECT_EQ(back->fixHig, 480u);
    EXPECT_EQ(back->xOut, 3000000000u);
    EXPECT_EQ(back->yOut, 7u);
    EXPECT_TRUE(back->passePartoutActive);
    EXPECT_EQ(back->pptWid, 3.0f);
    EXPECT_EQ(back->pptHig, 2.0f);
    EXPECT_EQ(back->pptSize, 0.35f);
    EXPECT_EQ(back->theExifInfo, saved->theExifInfo);
    EXPECT_EQ(back->theURL, saved->theURL);
    EXPECT_EQ(back->theName, saved->theName);
    EXPECT_EQ(back->turnCount, 3u);
    EXPECT_TRUE(back->hMirror);
    EXPECT_FALSE(back->vMirror);
    EXPECT_TRUE(back->useAdvancedMode);
    EXPECT_EQ(back->theImage, nullptr);
    EXPECT_EQ(back->theAlpha, nullptr);
    // The rest is as in a new model: the aspect state is derived again by the crop view.
    const TDataModel fresh;
    EXPECT_EQ(back->aspectIndex, AspectCode::Free);
    EXPECT_EQ(back->hAspect, 0.0f);
    EXPECT_FALSE(back->useText);
    EXPECT_EQ(back->upperAlpha, fresh.upperAlpha);
    EXPECT_EQ(back->logoAlpha, fresh.logoAlpha);
    EXPECT_EQ(back->theCopyrightNotice, fresh.theCopyrightNotice);
    EXPECT_EQ(back->upper, fresh.upper);
    EXPECT_EQ(back->theLogo, fresh.theLogo);
    EXPECT_EQ(back->qorLogo, fresh.qorLogo);
    // The whole way there and back must not have shown the user a message.
    EXPECT_TRUE(alerts().shown.isEmpty());
}

TEST_F(DataModel, PictureWithPartialAlphaRoundTripsWithItsMask)
{
    auto saved = std::make_shared<TDataModel>();
    const CGImageRef picture = partialAlphaPicture();
    // The mask is derived from the same picture, so the two match in size and content before they
    // are saved.
    saved->setImage(picture, COALPHAOPS_COPYALPHAMASKFROMIMAGE(picture), QUrl());
    // The flags are set directly, so no pixels are flipped. They only record that the picture is
    // already mirrored.
    saved->hMirror = true;
    saved->vMirror = true;
    ASSERT_NE(saved->theAlpha, nullptr);
    const TDataModelRef back = open(save(saved));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->theImage, nullptr);
    ASSERT_NE(back->theAlpha, nullptr);
    // Stored already mirrored: reading applies nothing again.
    EXPECT_EQ(testsupport::maxChannelDifference(back->theImage->qimage(), picture->qimage()), 0);
    // Compared with the mask that was saved, so the values between transparent and opaque have to
    // return exactly.
    EXPECT_EQ(back->theAlpha->qimage(), saved->theAlpha->qimage());
    EXPECT_TRUE(back->hMirror && back->vMirror);
}

TEST_F(DataModel, OpaquePictureHasNoMaskAfterReading)
{
    // This format has no alpha channel, and the model is given no mask.
    QImage opaque(9, 5, QImage::Format_RGB32);
    opaque.fill(Qt::darkCyan);
    auto saved = std::make_shared<TDataModel>();
    saved->setImage(CGImageCreateWithQImage(opaque), nullptr, QUrl());
    const TDataModelRef back = open(save(saved));
    ASSERT_NE(back, nullptr);
    // The picture itself has to be there, otherwise a missing mask would prove nothing.
    EXPECT_NE(back->theImage, nullptr);
    EXPECT_EQ(back->theAlpha, nullptr);
}

TEST_F(DataModel, PictureThatCannotBeEncodedFailsTheSave)
{
    auto model = std::make_shared<TDataModel>();
    // A picture object that exists but wraps an image without pixels: the model does have a
    // picture, yet there is nothing to encode.
    model->setImage(std::make_shared<const CGImage>(QImage()), nullptr, QUrl());
    // Called directly, because the save helper would count the expected error as a failure of the
    // test.
    const ArchiveResult result = archiveDataModel(model);
    EXPECT_FALSE(result.error.isEmpty());
    // A failed save gives no data at all, so a caller cannot store a partial archive.
    EXPECT_TRUE(result.data.isEmpty());
    // Stops the test unless exactly one message was shown, since the next line reads the first
    // entry.
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown[0].headline, QStringLiteral("Image export Failed"));
}
