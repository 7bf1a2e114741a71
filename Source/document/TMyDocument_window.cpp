/*
 * Fills the window from its designed form and ties the controls to their values. loadForm() has to
 * run first, since connectCropControls() reads form_ and theCropView. Some controls follow the
 * view and others the model, each through a key given as text.
 */
#include "document/TMyDocument.h"

#include "document/TCropControl.h"
#include "document/TCropView.h"
#include "document/TCropViewInfo.h"
#include "platform/appkit/NSKeyValueBinding.h"
#include "ui_TMyDocument.h"

void TMyDocument::loadForm()
{
    form_ = std::make_unique<Ui::TMyDocument>();
    form_->setupUi(window());
    theCropView = form_->theCropView;
    theCropControl = form_->theCropControl;
    theControlViews = form_->centralWidget;
    theCropText = form_->theCropText;
}

void TMyDocument::connectCropControls()
{
    Ui::TMyDocument& f = *form_;
    TCropView* view = theCropView;
    // A bare pointer to the model held now, so theData must already be the one to edit when the
    // bindings are made.
    TDataModel* model = theData.get();
    view->hText = f.hText;
    view->vText = f.vText;
    view->AspectPopUp = f.AspectPopUp;
    view->theGuideSelector = f.theGuideSelector;
    view->thePptInfo = f.thePptInfo;

    // The keys are plain strings that the compiler cannot check, so renaming a property means
    // changing its key here too.
    bindText(f.theCropText, view, "theCropInfo");
    bindCurrentIndex(f.AspectPopUp, model, "aspectIndex");
    bindNumberText(f.hText, model, "hAspect", aspectFieldValue);
    bindNumberText(f.vText, model, "vAspect", aspectFieldValue);
    bindEnabled(f.portraitToggle, view, "portraitEnable");

    bindChecked(f.rotationSwitch, view, "rotEnable");
    // Connected after the binding, so a state set while the binding is made does not call
    // toggleRotation().
    QObject::connect(f.rotationSwitch, &QCheckBox::toggled, view, &TCropView::toggleRotation);
    view->bindRotationSlider(f.rotationSlider);

    bindChecked(f.passePartoutSwitch, model, "passePartoutActive");
    bindNumberText(f.pptWid, model, "pptWid", aspectFieldValue);
    bindNumberText(f.pptHig, model, "pptHig", aspectFieldValue);
    bindSliderValue(f.pptSize, model, "pptSize", 100);
}
