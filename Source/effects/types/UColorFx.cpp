/*
 * Draws two colour effects, a menu-chosen grey conversion and a white-point gain, by handing
 * slider or colour values to a kernel and then calling the base class's postProcess. The grey
 * conversion lives in filterNum, which defaults, decoding and the menu handler set through
 * setValueForKey and which applyFxToContext reads. Overrides call the base class first, so the
 * shared values are in place before the extra one.
 */
#include "effects/types/UColorFx.h"

#include "effects/kernels/gradualbwCtx.h"
#include "effects/kernels/whitePointCtx.h"
#include "platform/appkit/NSKeyValueBinding.h"
#include "platform/foundation/KeyedCoder.h"

#include <QComboBox>

// ---- black and white

void TFxGradualBW::setDefaultValues()
{
    TFxGeneric::setDefaultValues();
    setValueForKey("filterNum", 0u);
}

void TFxGradualBW::applyFxToContext(CGContext* context)
{
    // The menu counts from 0 and the kernel's modes from 1: index 6, Infrared, becomes mode 7.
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

// ---- gains and filter adjustments

void TFxWhitePoint::applyFxToContext(CGContext* context)
{
    // Without a colour the gains are skipped, but postProcess still runs.
    if (color1)
        WHITEPOINTCTX_WHITEPOINTFX(context, float(color1->redComponent()), float(color1->greenComponent()),
                                   float(color1->blueComponent()));
    postProcess(context);
}
