#pragma once
// The base of every blend object. The data model holds its blends as a list of
// these; the blend objects add the parameters, panel and mask drawing.

#include <QList>

#include <memory>

class TBlendGeneric {
public:
    virtual ~TBlendGeneric() = default;
};

using TBlendGenericRef = std::shared_ptr<TBlendGeneric>;
using TBlendList = QList<TBlendGenericRef>;
