/*
 * Runs the document window's form with its crop view and panel, and checks that widgets, view and
 * model stay in step. The fixture gives the view its model, undo stack and picture, binds the
 * panel and then sets the view up. A test changes a widget, sends by hand a signal that Qt sends
 * only for a user's action, and reads the outcome from the model, the view or another widget. The
 * last test repeats this over a table of bad sizes, resetting the recorded alerts for each row.
 */
#include "document/crop/CropPanelBindings.h"
#include "document/crop/TCropControl.h"
#include "document/crop/TCropView.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include "ui_TMyDocument.h"

#include <QMainWindow>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// The document window's form with its crop view on a 400 x 300 picture.
class DocumentForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        ui.setupUi(&window);
        view = ui.theCropView;
        view->theData = model;
        view->setUndoManager(&stack);
        model->setImage(testsupport::solidPicture(400, 300, qRgb(0, 0, 128)), nullptr, QUrl());
        bindCropPanel(&window, view);
        view->setUpShop(nullptr);
    }
    void typeInto(QLineEdit* field, const char* text)
    {
        // setText does not send editingFinished, which Qt keeps for Return or loss of focus, so it
        // is emitted here as if the user had left the field.
        field->setText(QString::fromUtf8(text));
        emit field->editingFinished();
    }

    // Owns the widgets that setupUi creates; ui and view only point to them and are valid as long
    // as the window lives.
    QMainWindow window;
    Ui::TMyDocument ui;
    TCropView* view = nullptr;
    TDataModelRef model = std::make_shared<TDataModel>();
    QUndoStack stack;
};

} // namespace

TEST_F(DocumentForm, HoldsTheCropViewAndPanelWithTheViewsOutlets)
{
    EXPECT_EQ(window.centralWidget()->findChildren<TCropView*>().size(), 1);
    EXPECT_EQ(window.centralWidget()->findChildren<TCropControl*>().size(), 1);
    EXPECT_EQ(ui.AspectPopUp->count(), 28) << "one item per aspect code";
    EXPECT_EQ(view->AspectPopUp, ui.AspectPopUp);
    EXPECT_EQ(view->hText, ui.hText);
    EXPECT_EQ(view->vText, ui.vText);
    EXPECT_EQ(view->thePptInfo, ui.thePptInfo);
    EXPECT_EQ(ui.theGuideSelector->currentIndex(), view->guideType);
}

TEST_F(DocumentForm, AspectControlsActOnTheViewAndFollowTheModel)
{
    EXPECT_EQ(ui.AspectPopUp->currentIndex(), 26) << "a picture's crop is a custom ratio";
    // setCurrentIndex only moves the menu. Qt sends activated for a user's pick alone, so the next
    // line sends it with the same index.
    ui.AspectPopUp->setCurrentIndex(1);
    emit ui.AspectPopUp->activated(1);
    EXPECT_EQ(model->aspectIndex, AspectCode(1));
    EXPECT_EQ(stack.undoText(), "Change Aspect");
    EXPECT_EQ(ui.hText->text(), "100");

    typeInto(ui.hText, "16");
    typeInto(ui.vText, "9");
    EXPECT_EQ(model->aspectIndex, AspectCode::CustomRatio);
    EXPECT_EQ(ui.AspectPopUp->currentIndex(), 26);
    EXPECT_FLOAT_EQ(model->aspectRatio, 16.0f / 9);
    EXPECT_TRUE(ui.portraitToggle->isEnabled());
    // Turning swaps the pair 16 : 9 to 9 : 16, so the first field now reads 9.
    ui.portraitToggle->click();
    EXPECT_EQ(ui.hText->text(), "9");
}

TEST_F(DocumentForm, GuideRotationAndMarginControls)
{
    EXPECT_FALSE(ui.fiboSelector->isEnabled());
    ui.theGuideSelector->setCurrentIndex(4);
    EXPECT_EQ(view->guideType, 4);
    EXPECT_TRUE(ui.fiboSelector->isEnabled());
    ui.fiboSelector->setCurrentIndex(2);
    EXPECT_EQ(view->fiboType, 2);
    ui.schemeSelector->setCurrentIndex(1);
    EXPECT_EQ(view->colorScheme, 1);

    EXPECT_FALSE(ui.rotationSlider->isEnabled());
    ui.rotationSwitch->setChecked(true);
    EXPECT_TRUE(view->rotEnable);
    EXPECT_TRUE(ui.rotationSlider->isEnabled());

    ui.passePartoutSwitch->setChecked(true);
    typeInto(ui.pptWid, "3");
    typeInto(ui.pptHig, "2");
    // The slider counts in percent and the model in fractions: 25 becomes 0.25.
    ui.pptSize->setValue(25);
    EXPECT_TRUE(model->passePartoutActive);
    EXPECT_EQ(model->pptWid, 3);
    EXPECT_FLOAT_EQ(model->pptSize, 0.25f);

    view->updateCropInfo();
    EXPECT_EQ(ui.theCropText->text(), view->theCropInfo);
    EXPECT_TRUE(ui.theCropText->text().startsWith("Source: 400x300\nCrop: "));
    EXPECT_TRUE(ui.thePptInfo->text().startsWith("Using ")) << ui.thePptInfo->text().toStdString();
}

// A size field holding a negative or no number reads as 0: the fixed or output
// size is dropped and the crop is free again; only a fixed size says why.
TEST_F(DocumentForm, NegativeOrNonNumericSizesDropTheSize)
{
    const struct {
        const char* what;
        int mode;
        const char* width;
        const char* height;
        const char* sheet; // null: none
    } cases[] = {
        {"fixed size, negative width", 25, "-200", "100", "Zero Values in Aspect"},
        {"fixed size, letters", 25, "200", "abc", "Zero Values in Aspect"},
        {"output size, negative height", 27, "640", "-480", nullptr},
        {"output size, letters", 27, "wide", "480", nullptr},
    };
    for (const auto& c : cases) {
        testsupport::alerts().reset();
        // Each row starts from the valid pair 200 and 100, because choosing the mode takes its
        // size from these fields and the row before left bad text in them.
        typeInto(ui.hText, "200");
        typeInto(ui.vText, "100");
        ui.AspectPopUp->setCurrentIndex(c.mode);
        emit ui.AspectPopUp->activated(c.mode);
        ASSERT_EQ(model->aspectIndex, AspectCode(c.mode)) << c.what;
        // Mode 25 fills fixWid and mode 27 fills xOut, so the sum shows that a size was set
        // whichever mode the row uses.
        ASSERT_NE(model->fixWid + model->xOut, 0u) << c.what;

        typeInto(ui.hText, c.width);
        typeInto(ui.vText, c.height);
        EXPECT_EQ(std::min(model->hAspect, model->vAspect), 0.0f) << c.what;
        EXPECT_EQ(model->aspectIndex, AspectCode::Free) << c.what;
        EXPECT_EQ(model->fixWid + model->fixHig + model->xOut + model->yOut, 0u) << c.what;
        EXPECT_FALSE(view->useAspectRatio) << c.what;
        QStringList sheets;
        for (const AlertRequest& shown : testsupport::alerts().shown)
            sheets << shown.headline;
        // The whole list is compared, so a second sheet for the same mistake fails as well as a
        // missing one.
        EXPECT_EQ(sheets, c.sheet ? QStringList{QString::fromLatin1(c.sheet)} : QStringList()) << c.what;
    }
}
