#pragma once
// What the blend and frame control panels share: titled overlay panels that
// hold a selection of the side's objects by readable name above the manager
// that stacks their panels. The selection shows the data model's current
// index and follows it (undo and redo included); choosing writes the index
// through the model's observable setter and then sends the chosen action.

#include "overlays/TOverlayGeneric.h"
#include "tools/overlays/TOverlayControl.h"
#include "tools/overlays/TOverlayManager.h"

#include <QComboBox>
#include <QPointer>

#include <functional>

class TOverlayToolControl : public TOverlayControl {
    Q_OBJECT

public:
    // The manager becomes a child of the panel.
    TOverlayToolControl(const QString& title, TOverlayManager* manager, const char* indexKey,
                        QWidget* parent = nullptr);

    // Stores the document, hands the data model to the manager, sets the
    // manager up and fills the selection.
    void setUpShop(TMyDocument* document) override;

    QPointer<QComboBox> selection;
    // The view's switch action, sent after a choice.
    std::function<void(QObject* sender)> switchAction;

private:
    // The user chose the entry at index.
    void chosen(int index);

    QPointer<TOverlayManager> manager_;
    const char* indexKey_;
};
