/*
 * Wires the controls of a form to the crop view and its model. Bindings tie a control's value or
 * enabled state to a named key, while signal connections call the view's action methods. One entry
 * point checks its arguments and runs a helper for each group of controls. The view must already
 * have its model, since several bindings are made against it.
 */
#include "document/crop/CropPanelBindings.h"

#include "document/crop/TCropView.h"
#include "document/crop/TCropViewInfo.h"
#include "platform/appkit/NSKeyValueBinding.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSlider>

namespace {

// Gives the aspect and the passe-partout fields the same parser.
double typedNumber(const QString& text) { return aspectFieldValue(text); }

template <class Control>
Control* control(QWidget* form, const char* name)
{
    // Searches all levels below the form and gives null when the name is missing or belongs to
    // another class, hence the tests at the callers.
    return form->findChild<Control*>(QString::fromLatin1(name));
}

// The aspect menu and fields: bound to the model's aspect state, their actions to the view.
void bindAspectControls(QWidget* form, TCropView* view, TDataModel* model)
{
    view->AspectPopUp = control<QComboBox>(form, "AspectPopUp");
    view->hText = control<QLineEdit>(form, "hText");
    view->vText = control<QLineEdit>(form, "vText");
    if (view->AspectPopUp) {
        bindCurrentIndex(view->AspectPopUp, model, "aspectIndex");
        // Qt sends activated for a user's choice only, so an index set by code doesn't run the
        // action. The view is the context object, which drops the connection when the view is
        // destroyed; the captured pointer depends on that.
        QObject::connect(view->AspectPopUp, &QComboBox::activated, view, [view] { view->aspectChosen(); });
    }
    for (auto [field, key] : {std::pair{view->hText.data(), "hAspect"}, std::pair{view->vText.data(), "vAspect"}}) {
        if (!field)
            continue;
        bindNumberText(field, model, key, typedNumber);
        // Runs on Return or when the field loses focus, not at each typed character.
        QObject::connect(field, &QLineEdit::editingFinished, view, [view] { view->aspectTextEntered(); });
    }
    if (auto* portrait = control<QAbstractButton>(form, "portraitToggle")) {
        bindEnabled(portrait, view, "portraitEnable");
        QObject::connect(portrait, &QAbstractButton::clicked, view, [view] { view->togglePortraitMode(); });
    }
}

void bindGuideControls(QWidget* form, TCropView* view)
{
    view->theGuideSelector = control<QComboBox>(form, "theGuideSelector");
    if (auto* guides = control<QComboBox>(form, "theGuideSelector")) {
        // Set before connecting, so showing the current guide doesn't call setGuideType.
        // Afterwards an index changed by code calls it as well, unlike the aspect menu's signal.
        guides->setCurrentIndex(view->guideType);
        QObject::connect(guides, &QComboBox::currentIndexChanged, view, [view](int i) { view->setGuideType(i); });
    }
    if (auto* spiral = control<QComboBox>(form, "fiboSelector")) {
        bindEnabled(spiral, view, "showFibo");
        QObject::connect(spiral, &QComboBox::currentIndexChanged, view, [view](int i) { view->setFiboType(i); });
    }
    if (auto* scheme = control<QComboBox>(form, "schemeSelector"))
        QObject::connect(scheme, &QComboBox::currentIndexChanged, view, [view](int i) { view->setColorScheme(i); });
}

void bindRotationControls(QWidget* form, TCropView* view)
{
    if (auto* rotation = control<QAbstractButton>(form, "rotationSwitch")) {
        // Checked before connecting for the same reason: toggled would otherwise report the
        // initial state as a change.
        rotation->setChecked(view->rotEnable);
        QObject::connect(rotation, &QAbstractButton::toggled, view, [view](bool on) { view->toggleRotation(on); });
    }
    // Passed on without a test, so the view gets null when the form has no such slider.
    view->bindRotationSlider(control<QSlider>(form, "rotationSlider"));
}

void bindPassePartoutControls(QWidget* form, TCropView* view, TDataModel* model)
{
    if (auto* active = control<QAbstractButton>(form, "passePartoutSwitch")) {
        bindChecked(active, model, "passePartoutActive");
        QObject::connect(active, &QAbstractButton::toggled, view, [view] { view->togglePassePartout(); });
    }
    for (auto [name, key] : {std::pair{"pptWid", "pptWid"}, std::pair{"pptHig", "pptHig"}}) {
        if (auto* field = control<QLineEdit>(form, name)) {
            bindNumberText(field, model, key, typedNumber);
            QObject::connect(field, &QLineEdit::editingFinished, view, [view] { view->pptChanged(); });
        }
    }
    if (auto* size = control<QSlider>(form, "pptSize")) {
        // The slider's maximum is read once here, so its range has to be set before this call.
        bindSliderValue(size, model, "pptSize", size->maximum());
        QObject::connect(size, &QSlider::valueChanged, view, [view] { view->pptChanged(); });
    }
}

} // namespace

void bindCropPanel(QWidget* form, TCropView* view)
{
    // Returns before any outlet is set, so a call made too early leaves the view as it was.
    if (!form || !view || !view->theData)
        return;
    TDataModel* model = view->theData.get();
    bindAspectControls(form, view, model);
    bindGuideControls(form, view);
    bindRotationControls(form, view);
    bindPassePartoutControls(form, view, model);
    if (auto* info = control<QLabel>(form, "theCropText"))
        bindText(info, view, "theCropInfo");
    // Just an outlet: this label gets no binding here, unlike the crop text above.
    view->thePptInfo = control<QLabel>(form, "thePptInfo");
}
