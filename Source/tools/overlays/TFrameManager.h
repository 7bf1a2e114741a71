#pragma once
// The stack of the frame panels in the frame tool's control panel; "No Frame"
// without a data model.

#include "tools/overlays/TOverlayManager.h"

class TFrameManager : public TOverlayManager {
    Q_OBJECT

public:
    explicit TFrameManager(QWidget* parent = nullptr) : TOverlayManager("No Frame", parent) {}

    // Slides the panel of frame newIndex in and that of oldIndex out.
    void replaceFrame(UInt32 oldIndex, UInt32 newIndex) { replace(oldIndex, newIndex); }
    QList<TOverlayGeneric*> objects() const override
    {
        return theData ? overlayObjectsIn(theData->theFrames) : QList<TOverlayGeneric*>();
    }

protected:
    UInt32 currentIndex() const override { return theData ? theData->currentFrame : 0; }
};
