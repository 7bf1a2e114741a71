#pragma once
// The base of every effect. The data model holds its effect stack as a list
// of these; the effect base classes add the parameters, panel and kernels.

#include <QList>

#include <memory>

class TFxGeneric {
public:
    virtual ~TFxGeneric() = default;
};

using TFxGenericRef = std::shared_ptr<TFxGeneric>;
using TFxList = QList<TFxGenericRef>;
