/*
 * Pairs an older picture with a Quartz image made from it once, at creation, so that each draw
 * reuses that image.
 */
#include "platform/carbon/QDPictToCGContext.h"

#include "platform/quartz/CGImage.h"

struct QDPict {
    PicHandle picture;
    CGImageRef image;
};

QDPictRef QDPictCreateWithPicture(const PicHandle& picture)
{
    if (!picture)
        return nullptr;
    return std::make_shared<const QDPict>(QDPict{picture, CGImageCreateWithQImage(picture->image)});
}

CGRect QDPictGetBounds(const QDPictRef& pict)
{
    if (!pict)
        return CGRectZero;
    const Rect& frame = pict->picture->picFrame;
    // A frame from left 10 to right 110 gives a width of 100.
    return CGRectMake(0, 0, frame.right - frame.left, frame.bottom - frame.top);
}

OSStatus QDPictDrawToCGContext(CGContext* context, CGRect rect, const QDPictRef& pict)
{
    if (!context || !pict)
        return paramErr;
    // A picture without an image draws nothing and still succeeds.
    if (pict->image)
        CGContextDrawImage(context, rect, pict->image);
    return noErr;
}
