/*
 * Applies the two distortions that need more than their sliders: a hole filled with a colour and a
 * shift by a displacement map. The displace effect takes its map from the panel's well, or from
 * its own field while there is no well, renders it grey at the bitmap's size and hands it to the
 * kernel. Tiling goes through a Quartz pattern whose callback reads its image and scale from two
 * globals, so both must be set before the fill.
 */
#include "effects/types/UDistortFx.h"

#include "effects/kernels/displaceCtx.h"
#include "effects/kernels/holeCtx.h"
#include "effects/stack/FxImages.h"
#include "platform/appkit/NSImageView.h"
#include "platform/appkit/NSKeyValueBinding.h"
#include "platform/foundation/KeyedCoder.h"
#include "platform/imageio/UTCoreTypes.h"
#include "platform/quartz/CGPattern.h"
#include "toolkit/CFDataUtils.h"
#include "toolkit/CGCocoaGlue.h"

#include <QCheckBox>

CGImageRef U_UDISTORTFX_LGTHEPATTERNIMAGE;
float U_UDISTORTFX_LGSCALEFACTOR = 1;

void TFxHole::applyFxToContext(CGContext* context)
{
    // Without a colour (an archive that lacks it) the hole is left transparent.
    const NSColorRef colour = color1 ? color1 : NSColor::colorWithDeviceRed(0, 0, 0, 0);
    HOLECTX_HOLEFX(context, true, s1, s2, s3, colour->redComponent(), colour->greenComponent(), colour->blueComponent(),
                   colour->alphaComponent());
    postProcess(context);
}

void TFxDisplace::setDefaultValues()
{
    TFxGeneric::setDefaultValues();
    const CGImageRef& defaultMap = fxImages().displaceMap;
    theMap = defaultMap ? CGImageCreateWithQImage(defaultMap->qimage()) : nullptr;
    // The well has to follow, since applyFxToContext prefers the well's image to theMap.
    if (theImageWell)
        theImageWell->setImage(theMap);
    setValueForKey("tilize", false);
}

void TFxDisplace::applyFxToContext(CGContext* context)
{
    U_UDISTORTFX_LGSCALEFACTOR = 1;
    if (!context)
        return;
    const CGRect rect =
        CGRectMake(0, 0, CGFloat(CGBitmapContextGetWidth(context)), CGFloat(CGBitmapContextGetHeight(context)));
    const CGImageRef map = theImageWell ? theImageWell->image() : theMap;
    if (map)
        DISPLACECTX_DISPLACEFX(context, createGreyMap(map, rect), s1);
    // Runs without a map too; only a null context skips it.
    postProcess(context);
}

CGImageRef TFxDisplace::createGreyMap(const CGImageRef& map, CGRect rect) const
{
    CGContextRef grey = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(rect, true);
    if (!tilize) {
        CGContextDrawImage(grey, rect, map);
        return CGBitmapContextCreateImageAndRelease(grey);
    }
    // A null base space makes this the space for coloured patterns, which bring their own colours
    // and take alpha as their single component.
    CGColorSpaceRef patternSpace = CGColorSpaceCreatePattern(nullptr);
    CGContextSetFillColorSpace(grey, patternSpace);
    U_UDISTORTFX_LGTHEPATTERNIMAGE = map;
    const auto w = CGFloat(CGImageGetWidth(map));
    const auto h = CGFloat(CGImageGetHeight(map));
    U_UDISTORTFX_LGSCALEFACTOR = 1;
    const CGPatternCallbacks callbacks{0, &UDISTORTFX_DRAWMYPATTERN, nullptr};
    // The steps equal the tile's size, so copies touch without gaps: a 100 by 50 map on a 250 by
    // 100 bitmap gives two rows of two and a half tiles.
    CGPatternRef pattern = CGPatternCreate(nullptr, CGRectMake(0, 0, w, h), CGAffineTransformIdentity, w, h,
                                           kCGPatternTilingNoDistortion, true, &callbacks);
    const CGFloat alpha = 1;
    CGContextSetFillPattern(grey, pattern, &alpha);
    // The context keeps its own hold on the pattern and colour space, so both references can go
    // before the fill.
    CGPatternRelease(pattern);
    CGColorSpaceRelease(patternSpace);
    CGContextFillRect(grey, rect);
    return CGBitmapContextCreateImageAndRelease(grey);
}

void TFxDisplace::encodeAllValues(KeyedCoder& coder) const
{
    TFxGeneric::encodeAllValues(coder);
    coder.encodeBool(QStringLiteral("tilize"), tilize);
    coder.encodeObject(QStringLiteral("theMap"),
                       theMap ? QVariant(CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(theMap, kUTTypePNG)) : QVariant());
}

void TFxDisplace::decodeAllValues(const KeyedCoder& coder)
{
    TFxGeneric::decodeAllValues(coder);
    setValueForKey("tilize", coder.decodeBool(QStringLiteral("tilize")));
    const QVariant map = coder.decodeObject(QStringLiteral("theMap"));
    // Anything but a byte array, such as the empty value stored for no map, gives no map.
    theMap = map.typeId() == QMetaType::QByteArray ? CFDATAUTILS_CONVERTCFDATATOIMAGE(map.toByteArray()) : nullptr;
}

void TFxDisplace::viewDidLoad()
{
    TFxGeneric::viewDidLoad();
    theImageWell = outlet<NSImageView>(QStringLiteral("theImageWell"));
    if (NSImageView* well = theImageWell) {
        // Filled before the handler is connected, so showing the present map does not count as a
        // change.
        if (theMap)
            well->setImage(theMap);
        connect(well, &NSImageView::imageChanged, this, [this, well] {
            // theMap is updated first, so whatever the change sets off already finds the new
            // image.
            theMap = well->image();
            fxSettingChanged(well);
        });
    }
    if (QCheckBox* box = outlet<QCheckBox>(QStringLiteral("tilize"))) {
        bindChecked(box, this, "tilize");
        connect(box, &QCheckBox::toggled, this, [this, box] { fxSettingChanged(box); });
    }
}

void UDISTORTFX_DRAWMYPATTERN(void*, CGContext* context)
{
    const CGImageRef& image = U_UDISTORTFX_LGTHEPATTERNIMAGE;
    if (!image)
        return;
    const CGFloat scale = U_UDISTORTFX_LGSCALEFACTOR;
    CGContextDrawImage(
        context, CGRectMake(0, 0, CGFloat(CGImageGetWidth(image)) * scale, CGFloat(CGImageGetHeight(image)) * scale),
        image);
}
