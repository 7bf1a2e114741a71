/*
 * Gives the distortion effects their defaults and draws them. setDefaultValues() sets the product
 * name, the starting sliders and the size-dependence flag; applyFxToContext() passes the sliders
 * to one kernel function together with the bitmap context, then runs postProcess() on the same
 * context. An effect's default list has as many values as its kernel call takes sliders, so the
 * two have to change together.
 */
#include "effects/UDistortFx.h"

#include "effects/bendCtx.h"
#include "effects/bumpCtx.h"
#include "effects/holeCtx.h"
#include "effects/kaleidoscopeCtx.h"
#include "effects/linearBumpCtx.h"
#include "effects/opArtCtx.h"
#include "effects/pinchCtx.h"
#include "effects/splashCtx.h"
#include "effects/twirlCtx.h"
#include "effects/vortexCtx.h"
#include "platform/appkit/NSColorWell.h"

#include <initializer_list>

namespace {

// Through the properties, so that bound sliders follow.
void setSliders(QObject& fx, std::initializer_list<float> values)
{
    // Values pair with keys by position: {50, 50, 10, 0} sets s1 to 50, s2 to 50, s3 to 10 and s4
    // to 0, and leaves s5 and s6 as they were. A list may hold six values at most, since the
    // walking pointer has no end check.
    static const char* const keys[] = {"s1", "s2", "s3", "s4", "s5", "s6"};
    const char* const* key = keys;
    for (float value : values)
        fx.setProperty(*key++, value);
}

} // namespace

void TFxBend::setDefaultValues()
{
    myProductname = QStringLiteral("bend");
    // The third value, labelled Radius in the panel, starts at 10, not at 50 as in the other
    // effects here.
    setSliders(*this, {50, 50, 10, 0});
    isSizeDependent = true;
}

void TFxBend::applyFxToContext(CGContext* context)
{
    BENDCTX_BENDFX(context, s1, s2, s3, s4);
    postProcess(context);
}

void TFxBump::setDefaultValues()
{
    myProductname = QStringLiteral("bump");
    setSliders(*this, {50, 50, 50, 0});
    isSizeDependent = true;
}

void TFxBump::applyFxToContext(CGContext* context)
{
    BUMPCTX_BUMPFX(context, s1, s2, s3, s4);
    postProcess(context);
}

void TFxHole::setDefaultValues()
{
    myProductname = QStringLiteral("hole");
    setSliders(*this, {50, 50, 50});
    // Red, green and blue at 0 make the hole start out black.
    setDefaultColor(color1, color1Well, 0, 0, 0);
    isSizeDependent = false;
}

void TFxHole::applyFxToContext(CGContext* context)
{
    // Without a colour (an archive that lacks it) the hole is left transparent.
    const NSColorRef colour = color1 ? color1 : NSColor::colorWithDeviceRed(0, 0, 0, 0);
    // The colour goes in as four separate components; with the fallback all four are 0, alpha
    // included, and color1 itself stays unset.
    HOLECTX_HOLEFX(context, true, s1, s2, s3, colour->redComponent(), colour->greenComponent(),
        colour->blueComponent(), colour->alphaComponent());
    postProcess(context);
}

void TFxLinearBump::setDefaultValues()
{
    myProductname = QStringLiteral("linearBump");
    // Five values, one more than any other effect here; the last, labelled Angle, starts at 0.
    setSliders(*this, {50, 50, 50, 50, 0});
    isSizeDependent = false;
}

void TFxLinearBump::applyFxToContext(CGContext* context)
{
    LINEARBUMPCTX_LINEARBUMPFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}

void TFxPinch::setDefaultValues()
{
    myProductname = QStringLiteral("pinch");
    setSliders(*this, {50, 50, 50, 30});
    isSizeDependent = false;
}

void TFxPinch::applyFxToContext(CGContext* context)
{
    PINCHCTX_PINCHFX(context, s1, s2, s3, s4);
    postProcess(context);
}

void TFxSplash::setDefaultValues()
{
    myProductname = QStringLiteral("splash");
    setSliders(*this, {50, 50, 50});
    isSizeDependent = false;
}

void TFxSplash::applyFxToContext(CGContext* context)
{
    SPLASHCTX_SPLASHFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxTwirl::setDefaultValues()
{
    myProductname = QStringLiteral("twirl");
    setSliders(*this, {50, 50, 50, 30});
    isSizeDependent = false;
}

void TFxTwirl::applyFxToContext(CGContext* context)
{
    TWIRLCTX_TWIRLFX(context, s1, s2, s3, s4);
    postProcess(context);
}

void TFxVortex::setDefaultValues()
{
    myProductname = QStringLiteral("vortex");
    setSliders(*this, {50, 50, 50, 30});
    isSizeDependent = false;
}

void TFxVortex::applyFxToContext(CGContext* context)
{
    VORTEXCTX_VORTEXFX(context, s1, s2, s3, s4);
    postProcess(context);
}

void TFxKaleidoscope::setDefaultValues()
{
    myProductname = QStringLiteral("kaleidoscope");
    // The third slider is labelled Count in the panel, so this 50 is not a radius as it is for the
    // twirl.
    setSliders(*this, {50, 50, 50, 30});
    isSizeDependent = false;
}

void TFxKaleidoscope::applyFxToContext(CGContext* context)
{
    KALEIDOSCOPECTX_KALEIDOSCOPEFX(context, s1, s2, s3, s4);
    postProcess(context);
}

void TFxOpArt::setDefaultValues()
{
    myProductname = QStringLiteral("opArt");
    setSliders(*this, {50, 50, 50, 30});
    // Size-dependent like bend and bump; the other seven effects here set false.
    isSizeDependent = true;
}

void TFxOpArt::applyFxToContext(CGContext* context)
{
    OPARTCTX_OPARTFX(context, s1, s2, s3, s4);
    postProcess(context);
}
