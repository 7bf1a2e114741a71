/*
 * Draws the three effects that take their own colours, where the other types pass only sliders to
 * a kernel. Each applyFxToContext resolves its colours through colourOr, runs its kernel on the
 * context and finishes with postProcess.
 */
#include "effects/types/UStylizeFx.h"

#include "effects/kernels/edgeDetectCtx.h"
#include "effects/kernels/woodCutCtx.h"
#include "effects/stack/FxRegistry.h"

namespace {

// An archive without the colour leaves it nil; the type's default colour
// (index 0 for color1) stands in.
NSColorRef colourOr(const TFxGeneric& fx, const NSColorRef& colour, qsizetype index)
{
    if (colour)
        return colour;
    // Looked up by the object's runtime class, so a class that calls this needs a registry row
    // listing at least index + 1 default colours: one for TFxEdgeDetect, two for TFxPencil.
    const DefaultColour standIn = fxRegistry().byClass(fx.metaObject())->defaults.colours.at(index);
    return NSColor::colorWithDeviceRed(standIn.red, standIn.green, standIn.blue, 1);
}

} // namespace

void TFxEdgeDetect::applyFxToContext(CGContext* context)
{
    // The second colour is unused while the others are left as they are.
    const NSColorRef edge = colourOr(*this, color1, 0);
    EDGEDETECTCTX_EDGEDETECTFX(context, false, s1, s2, edge->redComponent(), edge->greenComponent(),
                               edge->blueComponent(), 0, 0, 0);
    postProcess(context);
}

void TFxPencil::applyFxToContext(CGContext* context)
{
    const NSColorRef paper = colourOr(*this, color1, 0);
    const NSColorRef line = colourOr(*this, color2, 1);
    // The default slider value of 39.5 reaches the kernel as a threshold of 3.95.
    EDGEDETECTCTX_EDGEDETECTFX(context, true, s1 / 10, s2, line->redComponent(), line->greenComponent(),
                               line->blueComponent(), paper->redComponent(), paper->greenComponent(),
                               paper->blueComponent());
    postProcess(context);
}

void TFxWoodCut::applyFxToContext(CGContext* context)
{
    const NSColorRef ground = colourOr(*this, color1, 0);
    WOODCUTCTX_WOODCUTFX(context, s1, true, ground->redComponent(), ground->greenComponent(), ground->blueComponent(),
                         ground->alphaComponent());
    postProcess(context);
}
