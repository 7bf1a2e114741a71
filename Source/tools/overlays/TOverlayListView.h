#pragma once
// What the blend and frame views share beyond the overlay view: they show the
// current object of their side's list in the data model, redraw what an
// object's change affects when one of their own document's objects posts it,
// and switch to another object as one undo step that slides the panels.

#include "overlays/TOverlayGeneric.h"
#include "tools/overlays/TOverlayManager.h"
#include "tools/overlays/TOverlayView.h"

#include <QList>

class TOverlayListView : public TOverlayView {
    Q_OBJECT

public:
    // initWithFrame: observes the side's change notification.
    TOverlayListView(const char* changeNotification, const char* undoName, const char* indexKey,
                     QWidget* parent = nullptr);
    ~TOverlayListView() override;

    // Keeps the document and the data model's current index as the last one.
    void setUpShop(TMyDocument* document) override;
    // The pictures keep their pixel size until the next rebuild.
    void render() override {}

    // The index the pictures were made with.
    UInt32 lastIndex = 0;

protected:
    // One undo step under the side's name: the panels slide, the data model's
    // index (through its observable setter) and lastIndex become new, and the
    // view is rebuilt. Undo runs the same with the indexes swapped.
    void setFromTo(UInt32 oldIndex, UInt32 newIndex);
    // The selection control's action, after it wrote the index into the data
    // model: a switch from lastIndex when the index differs.
    void switchToCurrent();

    // The side's objects in list order, and the current one (nil when the list
    // has no object at the index).
    virtual QList<TOverlayGeneric*> objects() const = 0;
    UInt32 currentIndex() const;
    TOverlayGeneric* currentObject() const;
    // The manager slides from old to new.
    virtual void replaceInManager(UInt32 oldIndex, UInt32 newIndex) = 0;
    // A parameter of one of the view's own objects changed.
    virtual void objectHasChanged() = 0;
    // A view-size working context with the crop drawn in and its state saved,
    // where the rebuild lays its stages on; nil without a picture or a crop.
    CGContextRef createCropContext() const;

private:
    const char* undoName_;
    const char* indexKey_;
};
