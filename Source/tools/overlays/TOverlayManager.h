#pragma once
// What the blend and frame managers share: the panels of every object of the
// side's list in the data model are children of the manager; the current one
// fills its bounds, the others wait parked below them at opacity 0. A switch
// slides the new panel in from just right of the bounds while the old one
// slides out there and fades. Without a data model the manager draws a white
// line along its top and bottom edges and its notice.
//
// The manager keeps no index of its own: the data model's current index names
// the visible panel, and the view passes the old and new index on a switch.

#include "document/model/UDataModel.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class TMyDocument;

// The objects of a blend or frame list, as their common base.
template <class List>
QList<TOverlayGeneric*> overlayObjectsIn(const List& list)
{
    QList<TOverlayGeneric*> objects;
    for (const auto& object : list)
        objects.append(object.get());
    return objects;
}

class TOverlayManager : public QWidget {
    Q_OBJECT

public:
    // initWithFrame:
    TOverlayManager(const char* notice, QWidget* parent = nullptr);
    ~TOverlayManager() override;

    // Stores the document; with a data model, places every object's panel
    // (loaded now if it is not yet), parked, then sends each completeInit, and
    // shows the current one.
    void setUpShop(TMyDocument* document);
    virtual void drawRect(CGContext* context);

    // Where a panel that is not shown waits before its first switch, and the
    // place beside the bounds that a panel slides in from and out to (y down).
    QRect parkedFrame() const;
    QRect slideFrame() const;
    // A panel's opacity as the manager last set or animated it.
    static double opacityOf(const QWidget* panel);

    // The side's objects in list order; empty without a data model.
    virtual QList<TOverlayGeneric*> objects() const = 0;

    TDataModelRef theData;
    TMyDocument* myMaster = nullptr;

protected:
    virtual UInt32 currentIndex() const = 0;
    // Slides the new object's panel in and the old one's out; nothing for
    // equal indexes, and no slide for an index outside the list.
    void replace(UInt32 oldIndex, UInt32 newIndex);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void slideIn(TOverlayGeneric& incoming);
    void slideOut(TOverlayGeneric& outgoing);

    const char* notice_;
};
