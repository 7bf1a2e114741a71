#pragma once
// What an effect's panel buttons ask of the view that stacks the panels, the
// effect stack manager: the panel's superview implements it, and the effect
// passes itself (not its panel).

class TFxGeneric;

class TFxStackActions {
public:
    virtual ~TFxStackActions() = default;
    virtual void moveFxUp(TFxGeneric* fx) = 0;
    virtual void moveFxDown(TFxGeneric* fx) = 0;
    virtual void removeFX(TFxGeneric* fx) = 0;
};
