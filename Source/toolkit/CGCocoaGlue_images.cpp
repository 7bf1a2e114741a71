/*
 * Draws images and outlines turned about a rect's centre, makes turned copies of images, and cuts
 * out parts given as fractions of the whole. A turned copy is made by moving whole pixels where
 * the format allows it, and otherwise by drawing into a new bitmap context. The left and right
 * turns are that same function with codes 8 and 6. Drawing changes the context's state only
 * between a save and a restore.
 */
#include "toolkit/CGCocoaGlue.h"

#include "platform/imageio/Orientation.h"

#include <QColorSpace>

#include <cmath>
#include <numbers>

void CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(CGContext* context, const CGImageRef& image, CGRect rect,
                                                     CGFloat angle, CGFloat alpha, bool clearFirst)
{
    if (!context || !image)
        return;
    CGContextSaveGState(context);
    // The origin goes to the rect's centre before the rotation, so the turn pivots there; the rect
    // is then drawn centred on (0, 0).
    CGContextTranslateCTM(context, CGRectGetMidX(rect), CGRectGetMidY(rect));
    CGContextRotateCTM(context, angle);
    CGContextSetAlpha(context, alpha);
    const CGRect centred = CGRectMake(-rect.size.width / 2, -rect.size.height / 2, rect.size.width, rect.size.height);
    // Clearing happens in the turned space, so it empties the turned rectangle and not its upright
    // bounds.
    if (clearFirst)
        CGContextClearRect(context, centred);
    CGContextDrawImage(context, centred, image);
    CGContextRestoreGState(context);
}

void CGCOCOAGLUE_CODRAWROTATEDCGRECT(CGContext* context, CGRect rect, CGFloat angle)
{
    if (!context)
        return;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, CGRectGetMidX(rect), CGRectGetMidY(rect));
    CGContextRotateCTM(context, angle);
    CGContextStrokeRect(context,
                        CGRectMake(-rect.size.width / 2, -rect.size.height / 2, rect.size.width, rect.size.height));
    CGContextRestoreGState(context);
}

namespace {

// Half and quarter turns of the formats images are held in move whole pixels,
// so the orientation table's row loops give what drawing them turned gives,
// and as a drawn image the result carries no colour space.
CGImageRef turnedExactly(const CGImageRef& image, int orientation)
{
    const QImage& pixels = image->qimage();
    // Nil for other formats sends the caller on to the drawing route.
    if (pixels.format() != QImage::Format_ARGB32_Premultiplied && pixels.format() != QImage::Format_Grayscale8)
        return nullptr;
    QImage turned = orientedUpright(pixels, orientationFromCode(orientation));
    if (turned.isNull())
        return nullptr;
    turned.setColorSpace(QColorSpace());
    return std::make_shared<const CGImage>(std::move(turned));
}

} // namespace

CGImageRef CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(const CGImageRef& image, int orientation)
{
    if (!image)
        return nullptr;
    const auto width = CGFloat(CGImageGetWidth(image));
    const auto height = CGFloat(CGImageGetHeight(image));
    double degrees = 0;
    // A quarter turn swaps the sides, so this is the canvas for codes 6 and 8; the half turn sets
    // its own. Codes other than 3, 6 and 8 answer an unturned copy.
    CGRect canvas = CGRectMake(0, 0, height, width);
    switch (orientation) {
    case 3:
        degrees = 180;
        canvas = CGRectMake(0, 0, width, height);
        break;
    // In y-up coordinates a negative angle turns clockwise.
    case 6: degrees = -90; break;
    case 8: degrees = 90; break;
    default: return CGImageCreateCopy(image);
    }
    if (CGImageRef turned = turnedExactly(image, orientation))
        return turned;
    CGContextRef turned = CGImageGetBitsPerPixel(image) == 8 ? CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(canvas, true)
                                                             : CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(canvas, true);
    if (!turned)
        return nullptr;
    // The image is placed so that its centre is the canvas centre. For 400 × 300 with code 6 the
    // canvas is 300 × 400 and the offset (-50, 50), which puts the centre at (150, 200); turned
    // there, the image covers the canvas exactly.
    const CGRect placed = CGRectOffset(CGRectMake(0, 0, width, height), (canvas.size.width - width) / 2,
                                       (canvas.size.height - height) / 2);
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(turned, image, placed, degrees * std::numbers::pi / 180, 1, false);
    return CGBitmapContextCreateImageAndRelease(turned);
}

CGImageRef CGCOCOAGLUE_COCREATELEFTROTATEDIMAGE(const CGImageRef& image)
{
    return CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(image, 8);
}

CGImageRef CGCOCOAGLUE_COCREATERIGHTROTATEDIMAGE(const CGImageRef& image)
{
    return CGCOCOAGLUE_COCREATEROTATEIMAGEFROMIMAGE(image, 6);
}

CGImageRef CGCOCOAGLUE_COSUBIMAGEWITHCGRELRECT(const CGImageRef& image, CGRect relRect, bool toWorkingFormat)
{
    if (!image)
        return nullptr;
    const auto w = CGFloat(CGImageGetWidth(image));
    const auto h = CGFloat(CGImageGetHeight(image));
    // Image rows count from the top; the relative rect's y from the bottom.
    const CGRect pixels = CGRectMake(w * relRect.origin.x, h - (h * relRect.origin.y + h * relRect.size.height),
                                     w * relRect.size.width, h * relRect.size.height);
    // With 100 rows, a relative y of 0.1 and height of 0.3 give 100 - (10 + 30) = 60, so rows 60
    // to 90 are cut.
    CGImageRef sub = CGImageCreateWithImageInRect(image, pixels);
    if (!toWorkingFormat)
        return sub;
    CGContextRef working =
        CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, pixels.size.width, std::fabs(pixels.size.height)), true);
    if (!working)
        return nullptr;
    // The target size is read back from the context, so the part fills the whole bitmap even when
    // the fractions gave sides that are not whole pixels.
    CGContextDrawImage(
        working,
        CGRectMake(0, 0, CGFloat(CGBitmapContextGetWidth(working)), CGFloat(CGBitmapContextGetHeight(working))), sub);
    return CGBitmapContextCreateImageAndRelease(working);
}
