#include "toolkit/CGglue.h"

#include "toolkit/commonprocs.h"

CGRect CGGLUE_CGRECTMAKE(float x, float y, float width, float height) { return CGRectMake(x, y, width, height); }

CGRect CGGLUE_QDRECTTOGCRECT(const Rect& rectangle, const Rect& frame)
{
    return CGRectMake(frame.left + rectangle.left, frame.bottom - rectangle.bottom, rectangle.right - rectangle.left,
                      rectangle.bottom - rectangle.top);
}

CGRect CGGLUE_QDRECTTOQDCGRECT(const Rect& rectangle, const Rect& frame)
{
    return CGRectMake(frame.left + rectangle.left, frame.top + rectangle.top, rectangle.right - rectangle.left,
                      rectangle.bottom - rectangle.top);
}

void CGGLUE_QDCOORDS2CGCOORDS(SInt16 h, SInt16 v, const Rect& frame, float& x, float& y)
{
    x = float(frame.left + h);
    y = float(frame.bottom - v);
}

CGRect CGGLUE_QDCROP2CGCROP(const Rect& crop, const CGImageRef&)
{
    return CGRectMake(crop.left, crop.top, crop.right - crop.left, crop.bottom - crop.top);
}

void CGGLUE_GETIMAGEDIMS(const CGImageRef& image, SInt32& width, SInt32& height)
{
    width = SInt32(CGImageGetWidth(image));
    height = SInt32(CGImageGetHeight(image));
}

Rect CGGLUE_GETIMAGERECT(const CGImageRef& image)
{
    SInt32 width, height;
    CGGLUE_GETIMAGEDIMS(image, width, height);
    Rect r;
    r.right = clampToSInt16(width);
    r.bottom = clampToSInt16(height);
    return r;
}

Rect CGGLUE_CALCPROPORTIONALIMAGEFORFRAME(const CGImageRef& image, const Rect& frame)
{
    if (!image)
        return Rect{};
    SInt32 width, height;
    CGGLUE_GETIMAGEDIMS(image, width, height);
    fitSizeIntoFrame(width, height, frame);
    Rect r;
    r.right = clampToSInt16(width);
    r.bottom = clampToSInt16(height);
    return r;
}

CGColorRef CGGLUE_RGBCOLOR2CGCOLORREF(const RGBColor& color, SInt16 alpha, const CGColorSpaceRef& space)
{
    COMMONPROCS_ASSERT(space.get(), "NIL ColorSpace -- Color Space for allocation in RGBColor2CGColorRef");
    const CGFloat components[] = {float(color.red / 256) / 255.0f, float(color.green / 256) / 255.0f,
                                  float(color.blue / 256) / 255.0f, float(alpha) / 255.0f};
    CGColorRef result = CGColorCreate(space, components);
    COMMONPROCS_ASSERT(result.get(), "NIL Color returned -- CGColorCreate returned NIL color in RGBColor2CGColorRef");
    return result;
}
