// The window's resizes and the end of a print. Qt reports no start or end of
// a live resize: the crop view's resizes emulate them (TCropView.h) and report
// here, as the window would.
#include "document/window/TMyDocument.h"

#include "document/crop/TCropView.h"
#include "export/TPrintImageObject.h"

void TMyDocument::liveResizeBegan()
{
    inLiveResize_ = true;
    windowWillStartLiveResize();
}

void TMyDocument::windowResized()
{
    if (NSWindow* w = window()) {
        const QSize allowed = windowWillResize(w->size());
        if (allowed != w->size())
            w->resize(allowed);
    }
    windowDidResize();
}

void TMyDocument::liveResizeEnded()
{
    inLiveResize_ = false;
    windowDidEndLiveResize();
}

void TMyDocument::windowWillStartLiveResize()
{
    if (theCropView)
        theCropView->viewWillStartLiveResize();
}

void TMyDocument::windowDidResize()
{
    if (inLiveResize_)
        return;
    parkOtherViews();
    if (theCropView) {
        theCropView->dataModelHasChanged();
        theCropView->update();
    }
}

void TMyDocument::windowDidEndLiveResize()
{
    if (inLiveResize_)
        return;
    parkOtherViews();
    if (theCropView)
        theCropView->viewDidEndLiveResize();
}

void TMyDocument::parkOtherViews()
{
    const int windowWidth = window() ? window()->width() : 0;
    for (int i = 0; i < theViews.size(); ++i) {
        TAbstractView* view = theViews.at(i);
        if (view && i != currentView)
            view->setGeometry(-windowWidth - view->x(), view->y(), 0, 0);
    }
}

void TMyDocument::reEnableViewSelector()
{
    if (!theViewSelector)
        return;
    theViewSelector->show();
    theViewSelector->update();
}

void TMyDocument::printOperationDidRun(bool, std::unique_ptr<TPrintImageObject> contextInfo)
{
    // The view goes when the pointer does.
    if (contextInfo)
        contextInfo->theImage.reset();
}
