#pragma once
// The base of every frame object. The data model holds its frames as a list of
// these; the frame objects add the parameters, panel and ring drawing.

#include <QList>

#include <memory>

class TFrameGeneric {
public:
    virtual ~TFrameGeneric() = default;
};

using TFrameGenericRef = std::shared_ptr<TFrameGeneric>;
using TFrameList = QList<TFrameGenericRef>;
