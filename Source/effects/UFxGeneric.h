#pragma once
// The base of every effect. The data model holds its effect stack as a list
// of these; the effect base classes add the parameters, panel and kernels.

#include "platform/quartz/CGContext.h"

#include <QList>

#include <memory>

class TFxGeneric {
public:
    virtual ~TFxGeneric() = default;

    // Applies the effect to a working bitmap in place; each effect type overrides it.
    virtual void applyFxToContext(CGContext*) {}

    // The result depends on the bitmap's size in pixels, so a preview at screen
    // size differs from the export at full size.
    bool isSizeDependent = false;
};

using TFxGenericRef = std::shared_ptr<TFxGeneric>;
using TFxList = QList<TFxGenericRef>;
