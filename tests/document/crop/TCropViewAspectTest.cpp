/*
 * Tests how the view applies aspect choices, calling its handlers directly with a bare menu and
 * two fields instead of the whole form. A menu choice goes in through the field texts, while a
 * typed pair is written to the model first. The view then sets the model's code, ratio, fixed size
 * and crop, puts the change on the undo stack, or shows a sheet that the fakes record. Crops are
 * stored as fractions of the picture and compared in its pixels. Tests that need a picture load it
 * before choosing, since a fixed size without one is refused.
 */
#include "document/crop/TCropView.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// A 402 x 302 view with its aspect menu and size fields.
class AspectControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        view.resize(402, 302);
        view.theData = model;
        view.setUndoManager(&stack);
        // One item per code from 0 to 27, so that a menu index is also the aspect code.
        for (int code = 0; code <= 27; ++code)
            menu.addItem(QString::number(code));
        view.AspectPopUp = &menu;
        view.hText = &hField;
        view.vText = &vField;
    }
    void withPicture(int width, int height)
    {
        model->setImage(testsupport::solidPicture(width, height, qRgb(40, 90, 160)), nullptr, QUrl());
        view.setUpShop(nullptr);
    }
    // The texts are set before the handler runs because a fixed size is read from them. Presets
    // need no numbers and leave both fields empty.
    void choose(int code, const char* h = "", const char* v = "")
    {
        hField.setText(QString::fromUtf8(h));
        vField.setText(QString::fromUtf8(v));
        menu.setCurrentIndex(code);
        view.aspectChosen();
    }
    // Skips the fields and writes the pair to the model, which is where aspectTextEntered finds
    // it.
    void type(float h, float v)
    {
        model->hAspect = h;
        model->vAspect = v;
        view.aspectTextEntered();
    }
    QStringList headlines() const
    {
        QStringList list;
        for (const AlertRequest& r : testsupport::alerts().shown)
            list << r.headline;
        return list;
    }
    // The crop in picture pixels.
    CGRect cropPixels() const { return CORELRECTS_REL2CGRECT(model->theCropRect, model->imageBounds()); }

    // Shared with the view, so tests see its changes here and can prepare a crop before the view
    // acts.
    TDataModelRef model = std::make_shared<TDataModel>();
    QUndoStack stack;
    TCropView view;
    QComboBox menu;
    QLineEdit hField, vField;
};

void expectRect(CGRect actual, CGRect expected, double tolerance, const char* what)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance) << what;
}

} // namespace

// 4000 x 3000 does not fit into 3000 x 2000, so no size is fixed and fixWid stays 0. The shape
// asked for survives as the custom ratio 4 : 3, and the crop takes it.
TEST_F(AspectControls, FixedSizeLargerThanThePictureFallsBackToItsRatio)
{
    withPicture(3000, 2000);
    choose(25, "4000", "3000");
    EXPECT_EQ(headlines(), QStringList{"Image too small"});
    const AlertRequest& sheet = testsupport::alerts().shown.front();
    EXPECT_EQ(sheet.sheetWindow, view.window()) << "a sheet on the document window";
    EXPECT_EQ(sheet.buttons, QStringList{"OK"});
    EXPECT_EQ(model->aspectIndex, AspectCode::CustomRatio);
    EXPECT_FLOAT_EQ(model->aspectRatio, 4.0f / 3);
    EXPECT_EQ(model->fixWid, 0u);
    EXPECT_TRUE(view.useAspectRatio);
    const CGRect crop = cropPixels();
    EXPECT_NEAR(crop.size.width / crop.size.height, 4.0 / 3, 0.01);
}

TEST_F(AspectControls, FixedSizeIsPlacedInsideThePictureWithoutHandles)
{
    withPicture(400, 300);
    model->theCropRect = CORELRECTS_SETRELRECT(0.5, 0.9, 0.9, 0.5); // from (200, 150) in pixels
    // The crop was written straight to the model, so the view has to take it over before the
    // choice starts from it.
    view.cropFromModel();
    choose(25, "300", "100");
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
    EXPECT_EQ(model->aspectIndex, AspectCode::FixedSize);
    EXPECT_EQ(model->fixWid, 300u);
    EXPECT_EQ(model->fixHig, 100u);
    // From x = 200 a width of 300 would end at 500, which is 100 past the picture's right edge, so
    // the crop moves left to x = 100.
    expectRect(cropPixels(), CGRectMake(100, 150, 300, 100), 0.5, "moved back inside");
    view.updateCropInfo();
    EXPECT_EQ(view.theCropInfo.section('\n', 1, 1), "Crop: 300x100 (fixed)");
}

TEST_F(AspectControls, RefusalsShowTheirSheets)
{
    // No picture has been loaded yet, so the size has nothing to be fitted to. The refusal leaves
    // the code at Free.
    choose(25, "300", "100");
    EXPECT_EQ(headlines(), QStringList{"No Image"});
    EXPECT_EQ(model->aspectIndex, AspectCode::Free);
    EXPECT_FALSE(view.useAspectRatio);
    EXPECT_FALSE(view.portraitEnable);

    // Clears the first sheet, so that the next list holds only what the refused turn shows.
    testsupport::alerts().reset();
    withPicture(400, 200);
    choose(25, "300", "100");
    view.togglePortraitMode(); // 300 would not fit the height of 200
    EXPECT_EQ(headlines(), QStringList{"Unable to turn crop area"});
    // A refused turn must change nothing: neither the pair nor the fixed size may be left swapped.
    EXPECT_EQ(model->hAspect, 300);
    EXPECT_EQ(model->fixWid, 300u);
}

// Views and bindings that follow the model hear of the pair the menu starts
// from, even when the choice itself is refused.
TEST_F(AspectControls, MenuChoiceSetsTheFieldsPairThroughTheModel)
{
    // The spies must exist before the choice, as they count only signals sent after they are made.
    QSignalSpy h(model.get(), &TDataModel::hAspectChanged), v(model.get(), &TDataModel::vAspectChanged);
    choose(25, "300", "200");
    EXPECT_EQ(headlines(), QStringList{"No Image"});
    EXPECT_EQ(model->hAspect, 300);
    EXPECT_EQ(model->vAspect, 200);
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(v.count(), 1);
}

TEST_F(AspectControls, TypingZeroUnderAFixedSizeFreesTheCrop)
{
    withPicture(400, 300);
    choose(25, "200", "100");
    ASSERT_EQ(model->aspectIndex, AspectCode::FixedSize);
    // One zero is enough. The fixed size is dropped, and both the current and the last code go
    // back to Free.
    type(0, 100);
    EXPECT_EQ(headlines(), QStringList{"Zero Values in Aspect"});
    EXPECT_EQ(model->aspectIndex, AspectCode::Free);
    EXPECT_EQ(model->lastAspectIndex, AspectCode::Free);
    EXPECT_FALSE(view.useAspectRatio);
    EXPECT_FALSE(view.portraitEnable);
    EXPECT_EQ(model->fixWid, 0u);
}

TEST_F(AspectControls, TypedRatioKeepsTheCropCentred)
{
    withPicture(400, 300);
    model->theCropRect = CORELRECTS_SETRELRECT(0.25, 0.75, 0.75, 0.25); // 200 x 150 about (200, 150)
    view.cropFromModel();
    // The ratio is the first number over the second, 2 / 1 = 2. Only shape and centre are checked
    // here, not the size the crop ends up with.
    type(2, 1);
    EXPECT_EQ(model->aspectIndex, AspectCode::CustomRatio);
    EXPECT_FLOAT_EQ(model->aspectRatio, 2);
    const CGRect crop = cropPixels();
    EXPECT_NEAR(crop.size.width / crop.size.height, 2, 0.01);
    EXPECT_NEAR(crop.origin.x + crop.size.width / 2, 200, 0.5);
    EXPECT_NEAR(crop.origin.y + crop.size.height / 2, 150, 0.5);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(AspectControls, MenuPresetsAndTheFreeItem)
{
    withPicture(400, 300);
    model->theCropRect = CORELRECTS_SETRELRECT(0.25, 0.75, 0.75, 0.25); // (100, 75, 200, 150)
    view.cropFromModel();
    // The width of 200 is kept and the height grows from 150 to 200. With the top edge held at 75
    // + 150 = 225, the bottom drops to 225 - 200 = 25.
    choose(1); // square, the top-left corner stays
    EXPECT_EQ(model->aspectIndex, AspectCode(1));
    expectRect(cropPixels(), CGRectMake(100, 25, 200, 200), 0.5, "the top edge at 225 and the left at 100 stay");
    EXPECT_FALSE(view.portraitEnable) << "a square has no portrait";

    // Going free keeps the crop as the square left it, so the pair becomes 200 and 200 and not the
    // 200 and 150 from before.
    choose(0);
    EXPECT_EQ(model->aspectIndex, AspectCode::Free);
    EXPECT_FALSE(view.useAspectRatio);
    EXPECT_NEAR(model->hAspect, 200, 0.5) << "the crop's own size";
    EXPECT_NEAR(model->vAspect, 200, 0.5);
}

TEST_F(AspectControls, PortraitTwiceRestoresTheCropAndUndoTogglesBack)
{
    withPicture(400, 300);
    model->theCropRect = CORELRECTS_SETRELRECT(0.25, 0.75, 0.75, 0.25);
    view.cropFromModel();
    choose(23); // 16 : 9
    // Taken after the preset has reshaped the crop, because the two turns must lead back to this
    // state and not to the crop set above.
    const relRect start = model->theCropRect;
    const CGRect startPixels = cropPixels();

    view.togglePortraitMode();
    const CGRect turned = cropPixels();
    // The turned crop is as wide as the old one was high and keeps its centre.
    EXPECT_NEAR(turned.size.width, startPixels.size.height, 0.01); // the picture is shown 1 : 1
    EXPECT_NEAR(turned.origin.x + turned.size.width / 2, startPixels.origin.x + startPixels.size.width / 2, 0.01);
    EXPECT_FLOAT_EQ(model->hAspect, 9);
    EXPECT_FLOAT_EQ(model->aspectRatio, 9.0f / 16);
    view.togglePortraitMode();
    expectRect(cropPixels(), startPixels, 0.01, "twice is the start");
    EXPECT_FLOAT_EQ(model->hAspect, 16);

    // Each turn is its own undo step, so one undo takes back only the second turn and leaves 9 :
    // 16.
    stack.undo();
    EXPECT_FLOAT_EQ(model->hAspect, 9) << "undo toggles back";
    stack.redo();
    EXPECT_FLOAT_EQ(model->hAspect, 16);
    // Compared exactly, without a tolerance: turning twice and redoing must not let the stored
    // fractions drift.
    EXPECT_EQ(model->theCropRect, start);
}

TEST_F(AspectControls, MenuChoiceIsOneUndoStep)
{
    withPicture(400, 300);
    const relRect crop = model->theCropRect;
    const AspectCode code = model->aspectIndex;
    choose(1);
    // The new code and the new crop share a single step. With two steps, one undo would restore
    // only one of them and leave a crop that does not match its code.
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), "Change Aspect");
    stack.undo();
    EXPECT_EQ(model->aspectIndex, code);
    EXPECT_EQ(model->theCropRect, crop);
}

TEST_F(AspectControls, TypedAspectUndoesAndRedoesWithItsPair)
{
    withPicture(400, 300);
    const relRect crop = model->theCropRect;
    // The fields stay empty here, so after undo and redo the 2 and 1 cannot come from their texts;
    // the redo itself has to bring the pair back.
    type(2, 1);
    const relRect typed = model->theCropRect;
    stack.undo();
    EXPECT_EQ(model->theCropRect, crop);
    stack.redo();
    EXPECT_EQ(model->theCropRect, typed);
    EXPECT_EQ(model->hAspect, 2) << "the pair typed, though the fields do not save it";
    EXPECT_EQ(model->vAspect, 1);
    EXPECT_EQ(model->aspectIndex, AspectCode::CustomRatio);
}
