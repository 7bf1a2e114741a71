#include "effects/types/UColorFx.h"

#include "effects/kernels/channelAdjustCtx.h"
#include "effects/kernels/colorAdjustCtx.h"
#include "effects/kernels/exposureAdjustCtx.h"
#include "effects/kernels/gammaAdjustCtx.h"
#include "effects/kernels/gradualbwCtx.h"
#include "effects/kernels/hslCtx.h"
#include "effects/kernels/hueAdjustCtx.h"
#include "effects/kernels/matrixCtx.h"
#include "effects/kernels/whitePointCtx.h"
#include "platform/appkit/NSColorWell.h"
#include "platform/appkit/NSKeyValueBinding.h"
#include "platform/foundation/KeyedCoder.h"

#include <QComboBox>

namespace {

// The mode-7 grey at full strength.
constexpr SInt16 kInfraredGrey = 7;

} // namespace

// ---- black and white

void TFxGradualBW::setDefaultValues()
{
    myProductname = QStringLiteral("gradualBW");
    setValueForKey("s1", 100.0f);
    setValueForKey("filterNum", 0u);
    isSizeDependent = false;
}

void TFxGradualBW::applyFxToContext(CGContext* context)
{
    GRADUALBWCTX_GRADUALBWFX(context, s1, SInt16(filterNum + 1));
    postProcess(context);
}

void TFxGradualBW::encodeAllValues(KeyedCoder& coder) const
{
    TFxGeneric::encodeAllValues(coder);
    coder.encodeInt32(QStringLiteral("filter"), qint32(filterNum));
}

void TFxGradualBW::decodeAllValues(const KeyedCoder& coder)
{
    TFxGeneric::decodeAllValues(coder);
    setValueForKey("filterNum", uint(coder.decodeInt32(QStringLiteral("filter"))));
}

void TFxGradualBW::viewDidLoad()
{
    TFxGeneric::viewDidLoad();
    theFilterMenu = outlet<QComboBox>(QStringLiteral("theFilterMenu"));
    if (QComboBox* menu = theFilterMenu) {
        bindCurrentIndex(menu, this, "filterNum");
        connect(menu, &QComboBox::activated, this, [this, menu](int index) {
            setValueForKey("filterNum", uint(index));
            fxSettingChanged(menu);
        });
    }
}

void TFxFauxIR::setDefaultValues()
{
    myProductname = QStringLiteral("fauxIR");
    isSizeDependent = false;
}

void TFxFauxIR::applyFxToContext(CGContext* context)
{
    GRADUALBWCTX_GRADUALBWFX(context, 100, kInfraredGrey);
    postProcess(context);
}

// ---- gains and filter adjustments

void TFxChannelAdjust::setDefaultValues()
{
    myProductname = QStringLiteral("channelAdjust");
    for (const char* key : {"s1", "s2", "s3"})
        setValueForKey(key, 100.0f);
    isSizeDependent = false;
}

void TFxChannelAdjust::applyFxToContext(CGContext* context)
{
    CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA(context, s1, s2, s3);
    postProcess(context);
}

void TFxColorAdjust::setDefaultValues()
{
    myProductname = QStringLiteral("colorAdjust");
    setValueForKey("s1", 50.0f);
    setValueForKey("s2", 50.0f);
    setValueForKey("s3", 20.0f);
    isSizeDependent = false;
}

void TFxColorAdjust::applyFxToContext(CGContext* context)
{
    COLORADJUSTCTX_COLORADJUSTFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxExposureAdjust::setDefaultValues()
{
    myProductname = QStringLiteral("exposureAdjust");
    setValueForKey("s1", 50.0f);
    isSizeDependent = false;
}

void TFxExposureAdjust::applyFxToContext(CGContext* context)
{
    EXPOSUREADJUSTCTX_EXPOSUREADJUSTFX(context, s1);
    postProcess(context);
}

void TFxGammaAdjust::setDefaultValues()
{
    myProductname = QStringLiteral("gammaAdjust");
    setValueForKey("s1", 31.0f);
    isSizeDependent = false;
}

void TFxGammaAdjust::applyFxToContext(CGContext* context)
{
    GAMMAADJUSTCTX_GAMMAADJUSTFX(context, s1);
    postProcess(context);
}

void TFxHueAdjust::setDefaultValues()
{
    myProductname = QStringLiteral("hueAdjust");
    setValueForKey("s1", 0.0f);
    isSizeDependent = false;
}

void TFxHueAdjust::applyFxToContext(CGContext* context)
{
    HUEADJUSTCTX_HUEADJUSTFX(context, s1);
    postProcess(context);
}

void TFxHSL::setDefaultValues()
{
    myProductname = QStringLiteral("HSL");
    for (const char* key : {"s1", "s2", "s3"})
        setValueForKey(key, 50.0f);
    isSizeDependent = false;
}

void TFxHSL::applyFxToContext(CGContext* context)
{
    HSLCTX_HSLFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxWhitePoint::setDefaultValues()
{
    myProductname = QStringLiteral("whitePoint");
    setDefaultColor(color1, color1Well, 1, 1, 1);
    isSizeDependent = false;
}

void TFxWhitePoint::applyFxToContext(CGContext* context)
{
    if (color1)
        WHITEPOINTCTX_WHITEPOINTFX(context, float(color1->redComponent()), float(color1->greenComponent()),
                                   float(color1->blueComponent()));
    postProcess(context);
}

// ---- tone curves

void TFxColorSpaceOptimize::setDefaultValues()
{
    myProductname = QStringLiteral("colorSpaceOptimize");
    setValueForKey("s1", 0.0f);
    setValueForKey("s2", 100.0f);
    isSizeDependent = false;
}

void TFxColorSpaceOptimize::applyFxToContext(CGContext* context)
{
    const TColorArray t = MATRIXCTX_CREATECAPPEDMATRIX(100, s1, 15, s2);
    MATRIXCTX_MATRIXFX(context, t, t, t);
    postProcess(context);
}

void TFxSinBrt::setDefaultValues()
{
    myProductname = QStringLiteral("sinBrightness");
    setValueForKey("s1", 50.0f);
    setValueForKey("s2", 0.0f);
    setValueForKey("s3", 0.0f);
    setValueForKey("s4", 100.0f);
    isSizeDependent = false;
}

void TFxSinBrt::applyFxToContext(CGContext* context)
{
    MATRIXCTX_MATRIXBRTFX(context, MATRIXCTX_CREATEUPPERSINMATRIX(s1, s2, s3, s4));
    postProcess(context);
}

void TFxSinColor::setDefaultValues()
{
    myProductname = QStringLiteral("sinColor");
    setValueForKey("s1", 50.0f);
    setValueForKey("s2", 0.0f);
    setValueForKey("s3", 0.0f);
    setValueForKey("s4", 100.0f);
    isSizeDependent = false;
}

void TFxSinColor::applyFxToContext(CGContext* context)
{
    const TColorArray t = MATRIXCTX_CREATEUPPERSINMATRIX(s1, s2, s3, s4);
    MATRIXCTX_MATRIXFX(context, t, t, t);
    postProcess(context);
}
