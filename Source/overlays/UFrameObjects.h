#pragma once
// The base of every frame object. The data model holds its frames as a list of
// these; the frame objects add the parameters, panel and ring drawing.

#include "platform/quartz/CGContext.h"

#include <QList>

#include <memory>

class TFrameGeneric {
public:
    virtual ~TFrameGeneric() = default;

    // Draws the frame into a cleared, transparent layer of the picture's size;
    // each frame type overrides it.
    virtual void applyFrameToContext(CGContext*) {}
};

using TFrameGenericRef = std::shared_ptr<TFrameGeneric>;
using TFrameList = QList<TFrameGenericRef>;
