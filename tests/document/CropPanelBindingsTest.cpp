/*
 * Drives the crop panel of the document form and checks that its widgets, the crop view and the
 * data model stay in step. The fixture sets up the form, hands the view a shared model and an undo
 * stack, and binds the panel; a test then works a widget and reads the result from the view, the
 * model or another widget. Signals that Qt sends only for a user's action are emitted by hand.
 */
#include "document/CropPanelBindings.h"
#include "document/TCropControl.h"
#include "document/TCropView.h"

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
        // The view has its model and undo stack before the picture is set, and the panel is bound
        // before setUpShop runs, so the tests see the state that this order leaves.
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
        // QLineEdit sends editingFinished when a user leaves the field or presses Return, not on
        // setText, so the text alone would not reach a handler of that signal.
        field->setText(QString::fromUtf8(text));
        emit field->editingFinished();
    }

    // Members are destroyed in reverse order: the window goes last, taking the widgets that ui and
    // view point at with it.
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
    // A combo box sends activated only for a user's choice; setting the index moves the item and
    // the emit then stands for the click.
    ui.AspectPopUp->setCurrentIndex(1);
    emit ui.AspectPopUp->activated(1);
    EXPECT_EQ(model->aspectIndex, 1u);
    EXPECT_EQ(stack.undoText(), "Change Aspect");
    EXPECT_EQ(ui.hText->text(), "100");

    // Two typed numbers make a custom ratio: 16 and 9 give 16/9, about 1.78, and move the pop-up
    // back to item 26.
    typeInto(ui.hText, "16");
    typeInto(ui.vText, "9");
    EXPECT_EQ(model->aspectIndex, 26u);
    EXPECT_EQ(ui.AspectPopUp->currentIndex(), 26);
    EXPECT_FLOAT_EQ(model->aspectRatio, 16.0f / 9);
    EXPECT_TRUE(ui.portraitToggle->isEnabled());
    // The toggle swaps the sides, so the 16 in the first field becomes 9.
    ui.portraitToggle->click();
    EXPECT_EQ(ui.hText->text(), "9");
}

TEST_F(DocumentForm, GuideRotationAndMarginControls)
{
    // The selector starts disabled and is usable once guide 4 is chosen.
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
    // The control counts in percent and the model in fractions: 25 is kept as 0.25.
    ui.pptSize->setValue(25);
    EXPECT_TRUE(model->passePartoutActive);
    EXPECT_EQ(model->pptWid, 3);
    EXPECT_FLOAT_EQ(model->pptSize, 0.25f);

    // Asks for the crop text anew, so the label is compared with what the view has just worked
    // out.
    view->updateCropInfo();
    EXPECT_EQ(ui.theCropText->text(), view->theCropInfo);
    EXPECT_TRUE(ui.theCropText->text().startsWith("Source: 400x300\nCrop: "));
    EXPECT_TRUE(ui.thePptInfo->text().startsWith("Using ")) << ui.thePptInfo->text().toStdString();
}
