#pragma once
// The stack of the blend panels in the blend tool's control panel; "No Blend"
// without a data model.

#include "tools/overlays/TOverlayManager.h"

class TBlendManager : public TOverlayManager {
    Q_OBJECT

public:
    explicit TBlendManager(QWidget* parent = nullptr) : TOverlayManager("No Blend", parent) {}

    // Slides the panel of blend newIndex in and that of oldIndex out.
    void replaceBlend(UInt32 oldIndex, UInt32 newIndex) { replace(oldIndex, newIndex); }
    QList<TOverlayGeneric*> objects() const override
    {
        return theData ? overlayObjectsIn(theData->theBlends) : QList<TOverlayGeneric*>();
    }

protected:
    UInt32 currentIndex() const override { return theData ? theData->currentBlend : 0; }
};
