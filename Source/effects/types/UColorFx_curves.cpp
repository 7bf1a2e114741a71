// The colour-curves effect: its shapes, the sliders and labels each shape
// uses, and the curve picture in its panel.

#include "effects/types/UColorFx.h"

#include "effects/kernels/matrixCtx.h"
#include "platform/appkit/IKImageView.h"
#include "platform/appkit/NSKeyValueBinding.h"
#include "platform/foundation/KeyedCoder.h"

#include <QComboBox>
#include <QLabel>

// Values and labels pair up by position: labels[0] names the slider of s1, labels[3] that of s4.
struct CurveSliders {
    float s1, s2, s3, s4;
    const char* labels[4];
};

namespace {

// Equal to the fixed 220 by 220 size that addCurveControls gives the view; change both together.
constexpr SInt32 kCurvePictureSide = 220;

const CurveSliders kLinearSliders{
    0, 0, 100, 100, {"Darkness Deepness", "Minimal Darkness", "Brightness Intensity", "Maximal Brightness"}};
const CurveSliders kSineSliders{50, 0, 0, 100, {"Frequency Range", "Offset", "Lower Clip", "Upper Clip"}};
// The S shapes are built from s3 and s4 alone, hence the unused labels on the first two sliders.
const CurveSliders kSShapeSliders{0, 0, 50, 50, {"not used", "not used", "Deepness Shift", "Brightness Shift"}};

// The sliders a shape starts from; none for the shapes that keep them.
const CurveSliders* slidersForCurve(UInt32 curveNum)
{
    // Shape 5, Free Sine, falls to the default and keeps whatever sliders the previous shape left.
    switch (curveNum) {
    case 0: return &kLinearSliders;
    case 1:
    case 2: return &kSineSliders;
    case 3:
    case 4: return &kSShapeSliders;
    default: return nullptr;
    }
}

} // namespace

void TFxColorCurves::setDefaultValues()
{
    TFxGeneric::setDefaultValues();
    setValueForKey("curveNum", 0u);
    applyCurveSliders(kLinearSliders);
    theCurveImage.reset();
    if (theCurveView)
        theCurveView->setImage(nullptr, {});
}

// Shapes 1 and 5 both reach the default and build the upper sine table; they differ in that
// picking 5 does not reset the sliders. Any number outside the menu, as a decoded value might be,
// ends there too.
TColorArray TFxColorCurves::currentCurve() const
{
    switch (curveNum) {
    case 0: return MATRIXCTX_CREATELINARMATRIX(s1, s2, s3, s4);
    case 2: return MATRIXCTX_CREATELOWERSINMATRIX(s1, s2, s3, s4);
    case 3: return MATRIXCTX_CREATEWIDESMATRIX(s3, s4);
    case 4: return MATRIXCTX_CREATETALLSMATRIX(s3, s4);
    default: return MATRIXCTX_CREATEUPPERSINMATRIX(s1, s2, s3, s4);
    }
}

void TFxColorCurves::applyFxToContext(CGContext* context)
{
    const TColorArray t = currentCurve();
    MATRIXCTX_MATRIXFX(context, t, t, t);
    postProcess(context);
}

void TFxColorCurves::encodeAllValues(KeyedCoder& coder) const
{
    TFxGeneric::encodeAllValues(coder);
    coder.encodeInt32(QStringLiteral("curve"), qint32(curveNum));
}

void TFxColorCurves::decodeAllValues(const KeyedCoder& coder)
{
    TFxGeneric::decodeAllValues(coder);
    setValueForKey("curveNum", uint(coder.decodeInt32(QStringLiteral("curve"))));
}

void TFxColorCurves::curveChanged(QObject* sender)
{
    // curveNum must already hold the new shape, since both the sliders and the table are looked up
    // from it.
    if (const CurveSliders* sliders = slidersForCurve(curveNum))
        applyCurveSliders(*sliders);
    fxSettingChanged(sender);
}

void TFxColorCurves::fxSettingChanged(QObject* sender)
{
    theCurveImage = MATRIXCTX_CREATEMATRIXIMAGE(currentCurve(), kCurvePictureSide, kCurvePictureSide);
    // If no image could be made, the view keeps the picture it had.
    if (theCurveImage && theCurveView)
        theCurveView->setImage(theCurveImage, {});
    // The member holds the image just for the length of this call and is empty again before the
    // base class is told.
    theCurveImage.reset();
    TFxGeneric::fxSettingChanged(sender);
}

void TFxColorCurves::completeInit()
{
    TFxGeneric::completeInit();
    fxSettingChanged(this);
}

void TFxColorCurves::viewDidLoad()
{
    TFxGeneric::viewDidLoad();
    theCurveView = outlet<IKImageView>(QStringLiteral("theCurveView"));
    theCurveMenu = outlet<QComboBox>(QStringLiteral("theCurveMenu"));
    if (QComboBox* menu = theCurveMenu) {
        bindCurrentIndex(menu, this, "curveNum");
        // Qt sends activated for a user's choice, even of the same entry, and not for an index set
        // by code. Picking a shape again therefore restores its starting sliders, while decoding a
        // curve leaves the decoded s1 to s4 alone.
        connect(menu, &QComboBox::activated, this, [this, menu](int index) {
            setValueForKey("curveNum", uint(index));
            curveChanged(menu);
        });
    }
}

void TFxColorCurves::applyCurveSliders(const CurveSliders& sliders)
{
    setValueForKey("s1", sliders.s1);
    setValueForKey("s2", sliders.s2);
    setValueForKey("s3", sliders.s3);
    setValueForKey("s4", sliders.s4);
    const std::array<QLabel*, 4> labels{sName1, sName2, sName3, sName4};
    // A label may be missing, for instance while no panel is loaded; the values above are set
    // regardless.
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i])
            labels[i]->setText(QString::fromLatin1(sliders.labels[i]));
}
