#pragma once
// Crop views for the tests of its drawing and behaviour.

#include "document/crop/TCropView.h"

// A crop view on a screen of scale factor 2.
class CropViewAtScale2 : public TCropView {
protected:
    int metric(PaintDeviceMetric metric) const override
    {
        if (metric == PdmDevicePixelRatio)
            return 2;
        if (metric == PdmDevicePixelRatioScaled)
            return int(2 * devicePixelRatioFScale());
        return TCropView::metric(metric);
    }
};
