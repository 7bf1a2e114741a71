/*
 * Joins a combo box of object names to the manager of their panels. setUpShop gives the manager
 * its data model before setting it up, then adds the names in the manager's order, so that an
 * entry's row is also its object's index. A choice runs through chosen, which writes the index
 * before it calls switchAction, as the action may read it from the model.
 */
#include "tools/overlays/TOverlayToolControl.h"

#include "overlays/OverlayRegistry.h"
#include "platform/appkit/NSKeyValueBinding.h"

#include <QVBoxLayout>

namespace {

// Room for the title along the bottom edge.
constexpr int kTitleHeight = 26;

QString readableName(const TOverlayGeneric& object)
{
    const OverlayTypeRow* row = overlayRegistry().byClassName(object.archiveClassName());
    // A class without a registry row is listed under its class name.
    return row ? row->panel.title : object.archiveClassName();
}

} // namespace

TOverlayToolControl::TOverlayToolControl(const QString& title, TOverlayManager* manager, const char* indexKey,
                                         QWidget* parent)
    : TOverlayControl(title, true, parent), selection(new QComboBox(this)), manager_(manager), indexKey_(indexKey)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, kTitleHeight);
    layout->addWidget(selection);
    manager->setParent(this);
    layout->addWidget(manager, 1);
    // activated is sent for the user's choices only, so filling the list or following the model
    // does not lead back into chosen.
    connect(selection, &QComboBox::activated, this, &TOverlayToolControl::chosen);
}

void TOverlayToolControl::setUpShop(TMyDocument* document)
{
    TOverlayControl::setUpShop(document);
    manager_->theData = theData;
    manager_->setUpShop(document);
    selection->clear();
    if (!theData)
        return;
    for (const TOverlayGeneric* object : manager_->objects())
        selection->addItem(readableName(*object));
    // Bound last, because a combo box can't select a row that is not there yet.
    bindCurrentIndex(selection, theData.get(), indexKey_);
}

void TOverlayToolControl::chosen(int index)
{
    if (!theData || index < 0)
        return;
    theData->setProperty(indexKey_, QVariant::fromValue(UInt32(index)));
    if (switchAction)
        switchAction(selection);
}
