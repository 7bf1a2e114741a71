/*
 * Draws the recolouring effects that need colours or a material image besides their sliders. The
 * colour effects turn their colours into float triples with rgbOf, call one kernel and finish with
 * postProcess. The shaded material effect keeps its choice both in the menu theShader and in the
 * name chosenMatrial: decoding fills the name, completeInit carries it into the menu, and drawing
 * reads it back from the menu.
 */
#include "effects/types/UColorSpecialFx.h"

#include "effects/kernels/bwPlusOneCtx.h"
#include "effects/kernels/coloredFilterCtx.h"
#include "effects/kernels/hardContrastCtx.h"
#include "effects/kernels/monochromeCtx.h"
#include "effects/kernels/shadedMaterial.h"
#include "effects/kernels/shadermanager.h"
#include "effects/kernels/skinToneCtx.h"
#include "effects/kernels/twoTonesCtx.h"
#include "platform/foundation/KeyedCoder.h"
#include "toolkit/CGCocoaGlue.h"

#include <QComboBox>

namespace {

// A colour's red, green and blue as the kernels take them (black for no colour).
struct KernelRgb {
    float r = 0, g = 0, b = 0;
};

KernelRgb rgbOf(const NSColorRef& colour)
{
    if (!colour)
        return {};
    return {float(colour->redComponent()), float(colour->greenComponent()), float(colour->blueComponent())};
}

} // namespace

void TFxBwPlusOne::applyFxToContext(CGContext* context)
{
    const KernelRgb key = rgbOf(color1);
    BWPLUSONECTX_BWPLUSONEFX(context, s1, key.r, key.g, key.b);
    postProcess(context);
}

void TFxColoredFilter::applyFxToContext(CGContext* context)
{
    const KernelRgb wash = rgbOf(color1);
    // The slider is in percent and the kernel takes a fraction: the default 15 becomes 0.15.
    COLOREDFILTERCTX_COLOREDFILTERFX(context, wash.r, wash.g, wash.b, s1 / 100);
    postProcess(context);
}

void TFxTwoTones::applyFxToContext(CGContext* context)
{
    const KernelRgb dark = rgbOf(color1), light = rgbOf(color2);
    // Dark comes first here, whereas the hard contrast kernel takes the light triple first.
    TWOTONESCTX_TWOTONESFX(context, dark.r, dark.g, dark.b, light.r, light.g, light.b);
    postProcess(context);
}

void TFxHardContrast::applyFxToContext(CGContext* context)
{
    // Colour 2 is the light colour, colour 1 the dark one.
    const KernelRgb light = rgbOf(color2), dark = rgbOf(color1);
    HARDCONTRASTCTX_HARDCONTRASTFX(context, s1, s2, light.r, light.g, light.b, dark.r, dark.g, dark.b);
    postProcess(context);
}

void TFxMonochrome::applyFxToContext(CGContext* context)
{
    const KernelRgb tint = rgbOf(color1);
    MONOCHROMECTX_MONOCHROMEFX(context, s1, tint.r, tint.g, tint.b);
    postProcess(context);
}

// ---- the tonal kernels

// ---- shaded material

void TFxShadedMaterial::setDefaultValues()
{
    TFxGeneric::setDefaultValues();
    // Moves the menu alone; chosenMatrial follows when chooseMaterial next reads the selection.
    selectMaterial(SHADERMANAGER_GETDEFAULTSHADERNAME());
}

void TFxShadedMaterial::applyFxToContext(CGContext* context)
{
    // The arguments cross over: s2 is the turn and s1 the depth.
    if (context)
        shadeWithMaterial(context, chooseMaterial(), s2, s1);
    postProcess(context);
}

CGImageRef TFxShadedMaterial::chooseMaterial()
{
    // A selection in the menu overrides the stored name, and drawing thereby updates what
    // encodeAllValues will save. Without a menu or a selection, the decoded name is used.
    if (theShader && theShader->currentIndex() >= 0)
        chosenMatrial = theShader->currentText();
    if (CGImageRef material = SHADERMANAGER_GETNAMEDSHADER(chosenMatrial))
        return material;
    return SHADERMANAGER_GETDEFAULTSHADER();
}

// Turning happens in a separate square, so the picture itself is not rotated. A turn of 25 gives
// 25 / 100 * 2 * 3.14 = 1.57 radians, about a quarter turn.
void TFxShadedMaterial::shadeWithMaterial(CGContext* context, const CGImageRef& material, float turn, float depth)
{
    if (!material)
        return;
    const CGRect square = CGRectMake(0, 0, 512, 512);
    CGContextRef turned = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(square, true);
    // A turn of 100 is 6.28 radians, a hair short of a full one.
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(turned, material, square, turn / 100 * 2 * 3.14, 1, true);
    const CGImageRef shading = CGBitmapContextCreateImageAndRelease(turned);
    SHADEDMATERIAL_SHADEDMATERIALFX(context, shading, depth);
}

void TFxShadedMaterial::encodeAllValues(KeyedCoder& coder) const
{
    TFxGeneric::encodeAllValues(coder);
    // A null name is stored as an empty variant, which decodes to a null name again and so to the
    // default material.
    coder.encodeObject(QStringLiteral("material"), chosenMatrial.isNull() ? QVariant() : QVariant(chosenMatrial));
}

void TFxShadedMaterial::decodeAllValues(const KeyedCoder& coder)
{
    TFxGeneric::decodeAllValues(coder);
    const QVariant name = coder.decodeObject(QStringLiteral("material"));
    // Anything but a name is no choice: the default material serves.
    chosenMatrial = name.typeId() == QMetaType::QString ? name.toString() : QString();
}

void TFxShadedMaterial::completeInit()
{
    TFxGeneric::completeInit();
    // With no materials loaded the menu stays empty and chosenMatrial keeps its value.
    if (!theShader || U_SHADERMANAGER_GSHADERNAMES.isEmpty())
        return;
    theShader->clear();
    theShader->addItems(U_SHADERMANAGER_GSHADERNAMES);
    // Must follow addItems, since selectMaterial searches the entries. Filling and selecting by
    // code does not send activated, so opening a panel posts no change from here.
    selectMaterial(chosenMatrial.isEmpty() ? SHADERMANAGER_GETDEFAULTSHADERNAME() : chosenMatrial);
}

// Nothing is stored here, because chooseMaterial reads the menu when the effect is next drawn.
void TFxShadedMaterial::shaderChanged(QObject*) { postChange(); }

void TFxShadedMaterial::selectMaterial(const QString& name)
{
    if (!theShader)
        return;
    // A name no material has any more selects the default one.
    int index = theShader->findText(name, Qt::MatchFixedString);
    // MatchFixedString ignores case, so a name that differs just in capitals is still found. If
    // the default is missing too, the selection stays as it was.
    if (index < 0)
        index = theShader->findText(SHADERMANAGER_GETDEFAULTSHADERNAME(), Qt::MatchFixedString);
    if (index >= 0)
        theShader->setCurrentIndex(index);
}

void TFxShadedMaterial::viewDidLoad()
{
    TFxGeneric::viewDidLoad();
    theShader = outlet<QComboBox>(QStringLiteral("theShader"));
    if (QComboBox* menu = theShader)
        connect(menu, &QComboBox::activated, this, [this, menu] { shaderChanged(menu); });
}

void TFxSkinTone::applyFxToContext(CGContext* context)
{
    const KernelRgb key = rgbOf(color1);
    SKINTONECTX_SKINTONEFX(context, s1, key.r, key.g, key.b);
    postProcess(context);
}
