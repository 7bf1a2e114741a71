#pragma once
// Connects the crop tool's controls in the document window's form
// (Resources/ui/TMyDocument.ui) to the crop view and its model: the view's
// outlets, the controls' actions and their bindings. Controls are found by
// their object names below form; a missing one is left out. Call once the
// view has its model (theData), before or after setUpShop.

class QWidget;
class TCropView;

void bindCropPanel(QWidget* form, TCropView* view);
