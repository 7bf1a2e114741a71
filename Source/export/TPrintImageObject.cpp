/*
 * Paints one image, fitted and centred, on a white page. paintEvent wraps the widget in a graphics
 * context and passes it to drawRect, which asks getTargetBounds where the image goes.
 */
#include "export/TPrintImageObject.h"

#include "platform/appkit/NSGraphicsContext.h"
#include "toolkit/CGCocoaGlue.h"

TPrintImageObject::TPrintImageObject(CGRect frame, QWidget* parent) : QWidget(parent)
{
    // Turns a negative width or height into a positive one with the origin moved to match; the
    // conversions to int then drop fractions.
    frame = CGRectStandardize(frame);
    setGeometry(int(frame.origin.x), int(frame.origin.y), int(frame.size.width), int(frame.size.height));
}

// Leaves a margin of one point on each side: a 600 by 800 view gives 598 by 798 at (1, 1).
CGRect TPrintImageObject::getWorkBounds() const { return CGRectInset(CGRectMake(0, 0, width(), height()), 1, 1); }

CGRect TPrintImageObject::getTargetBounds() const
{
    if (!theImage)
        return CGRectZero;
    const CGRect imageRect = CGRectMake(0, 0, CGImageGetWidth(theImage), CGImageGetHeight(theImage));
    const CGRect work = getWorkBounds();
    // With scaleMe 0, a 300 by 200 image in that 598 by 798 area keeps its size and lands at (150,
    // 300).
    return CGCOCOAGLUE_CGCENTERRECTINRECT(
        CGCOCOAGLUE_CGFITRECTINTOFRAMEPRESERVINGPROPORTIONS(imageRect, work, scaleMe != 0), work);
}

void TPrintImageObject::drawRect(CGContext* context) const
{
    if (!context || !theImage)
        return;
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, width(), height()));
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(context, theImage, getTargetBounds(), 0, 1, false);
}

void TPrintImageObject::paintEvent(QPaintEvent*)
{
    NSGraphicsContext graphics(this);
    drawRect(graphics.graphicsPort());
}
