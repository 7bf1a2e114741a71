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
    TFxGeneric::setDefaultValues();
    setValueForKey("filterNum", 0u);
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

void TFxFauxIR::applyFxToContext(CGContext* context)
{
    GRADUALBWCTX_GRADUALBWFX(context, 100, kInfraredGrey);
    postProcess(context);
}

// ---- gains and filter adjustments

void TFxChannelAdjust::applyFxToContext(CGContext* context)
{
    CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA(context, s1, s2, s3);
    postProcess(context);
}

void TFxColorAdjust::applyFxToContext(CGContext* context)
{
    COLORADJUSTCTX_COLORADJUSTFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxExposureAdjust::applyFxToContext(CGContext* context)
{
    EXPOSUREADJUSTCTX_EXPOSUREADJUSTFX(context, s1);
    postProcess(context);
}

void TFxGammaAdjust::applyFxToContext(CGContext* context)
{
    GAMMAADJUSTCTX_GAMMAADJUSTFX(context, s1);
    postProcess(context);
}

void TFxHueAdjust::applyFxToContext(CGContext* context)
{
    HUEADJUSTCTX_HUEADJUSTFX(context, s1);
    postProcess(context);
}

void TFxHSL::applyFxToContext(CGContext* context)
{
    HSLCTX_HSLFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxWhitePoint::applyFxToContext(CGContext* context)
{
    if (color1)
        WHITEPOINTCTX_WHITEPOINTFX(context, float(color1->redComponent()), float(color1->greenComponent()),
                                   float(color1->blueComponent()));
    postProcess(context);
}

// ---- tone curves

void TFxColorSpaceOptimize::applyFxToContext(CGContext* context)
{
    const TColorArray t = MATRIXCTX_CREATECAPPEDMATRIX(100, s1, 15, s2);
    MATRIXCTX_MATRIXFX(context, t, t, t);
    postProcess(context);
}

void TFxSinBrt::applyFxToContext(CGContext* context)
{
    MATRIXCTX_MATRIXBRTFX(context, MATRIXCTX_CREATEUPPERSINMATRIX(s1, s2, s3, s4));
    postProcess(context);
}

void TFxSinColor::applyFxToContext(CGContext* context)
{
    const TColorArray t = MATRIXCTX_CREATEUPPERSINMATRIX(s1, s2, s3, s4);
    MATRIXCTX_MATRIXFX(context, t, t, t);
    postProcess(context);
}
