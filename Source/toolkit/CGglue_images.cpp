/*
 * Derives new images from existing ones by cutting, turning, inverting and greying. The fitted
 * cuts first compute a centred rectangle in image pixels, optionally slide it towards an edge or
 * corner, and then crop. Turning draws the image into a temporary white world and reads that back,
 * while the grey copy is drawn into a grey bitmap context.
 */
#include "toolkit/CGglue.h"

#include "toolkit/CGcommonprocs.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_gworlds.h"

#include <algorithm>

namespace {

// Adding a half and truncating rounds correctly only for values of zero or more, such as the sizes
// passed here.
SInt32 nearest(double x) { return static_cast<SInt32>(x + 0.5); }

// The largest centred rectangle with the frame's proportions; empty when there is none.
std::optional<Rect> bestFittingCut(const CGImageRef& image, const Rect& frame)
{
    const SInt32 fw = frame.right - frame.left, fh = frame.bottom - frame.top;
    if (!image || fw < 1 || fh < 1)
        return std::nullopt;
    const auto iw = static_cast<SInt32>(CGImageGetWidth(image)), ih = static_cast<SInt32>(CGImageGetHeight(image));
    const double ratio = static_cast<double>(fh) / fw;
    // The first guess fills the image's width for a wide or square frame and its height for a tall
    // one. Since one side already fits, at most one of the two corrections below applies. For a
    // 400 × 300 image and a 100 × 100 frame the guess is 400 × 400, which the height check cuts to
    // 300 × 300.
    SInt32 w = ratio <= 1 ? nearest(iw * 1.0) : nearest(ih * (1 / ratio));
    SInt32 h = ratio <= 1 ? nearest(iw * ratio) : nearest(ih * 1.0);
    if (w > iw) {
        w = iw;
        h = nearest(static_cast<double>(fh) * w / fw);
    }
    if (h > ih) {
        h = ih;
        w = nearest(static_cast<double>(fw) * h / fh);
    }
    const SInt32 cx = iw / 2, cy = ih / 2;
    // Halving drops the odd pixel, so a computed width of 5 gives a cut 4 wide. A width of 1 would
    // give none, hence the minimum of one pixel below. The 300 × 300 example lands at left 50, top
    // 0, right 350, bottom 300.
    Rect cut{static_cast<SInt16>(cy - h / 2), static_cast<SInt16>(cx - w / 2), static_cast<SInt16>(cy + h / 2),
             static_cast<SInt16>(cx + w / 2)};
    cut.right = std::max<SInt16>(cut.right, cut.left + 1);
    cut.bottom = std::max<SInt16>(cut.bottom, cut.top + 1);
    return cut;
}

// Keeps the size: the new right and bottom are worked out from the old corners before r is
// overwritten.
void moveTo(Rect& r, SInt32 left, SInt32 top)
{
    r = {static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(top + r.bottom - r.top),
         static_cast<SInt16>(left + r.right - r.left)};
}

void pushToDirection(Rect& r, SInt16 direction, SInt32 iw, SInt32 ih)
{
    const SInt32 width = r.right - r.left, height = r.bottom - r.top;
    // These are the left and top that make the cut touch the far edges. A 300 × 300 cut in a 400 ×
    // 300 image gets 100 and 0, so direction 5 moves it to span 100 to 400.
    const SInt32 right = iw - width, bottom = ih - height;
    switch (direction) {
    case 1: moveTo(r, 0, r.top); break;
    case 2: moveTo(r, 0, 0); break;
    case 3: moveTo(r, r.left, 0); break;
    case 4: moveTo(r, right, 0); break;
    case 5: moveTo(r, right, r.top); break;
    case 6: moveTo(r, right, bottom); break;
    case 7: moveTo(r, r.left, bottom); break;
    case 8: moveTo(r, 0, bottom); break;
    default: break;
    }
    // Trims whatever hangs over the image instead of shifting it back, so the cut could shrink
    // here.
    r.left = static_cast<SInt16>(std::max<SInt32>(r.left, 0));
    r.right = static_cast<SInt16>(std::min<SInt32>(r.right, iw));
    r.top = static_cast<SInt16>(std::max<SInt32>(r.top, 0));
    r.bottom = static_cast<SInt16>(std::min<SInt32>(r.bottom, ih));
}

struct Turn {
    int degrees;
    bool swapsSides;
};

// Angles count counter-clockwise, so the clockwise quarter turn is negative. A quarter turn swaps
// the result's width and height; zero degrees tells the caller that no drawing is needed.
Turn turnFor(SInt16 orientation)
{
    switch (orientation) {
    case 3: return {180, false};
    case 6: return {-90, true};
    case 8: return {90, true};
    default: return {0, false};
    }
}

} // namespace

CGImageRef CGGLUE_CREATESUBIMAGEFROMQDRECT(const CGImageRef& image, const Rect& rect)
{
    if (!image)
        return nullptr;
    Rect r = rect;
    // Reversed edges are repaired from the left and top: left 40 with right 30 becomes right 41.
    r.right = std::max<SInt16>(r.right, r.left + 1);
    r.bottom = std::max<SInt16>(r.bottom, r.top + 1);
    return CGImageCreateWithImageInRect(image, CGGLUE_QDCROP2CGCROP(r, image));
}

CGImageRef CGGLUE_CREATEBESTFITTINGIMAGEFORFRAME(const CGImageRef& image, const Rect& frame)
{
    const std::optional<Rect> cut = bestFittingCut(image, frame);
    return cut ? CGImageCreateWithImageInRect(image, CGGLUE_QDCROP2CGCROP(*cut, image)) : nullptr;
}

CGImageRef CGGLUE_CREATEBESTFITTINGIMAGEFORFRAMEFROMDIRECTION(const CGImageRef& image, const Rect& frame,
                                                              SInt16 direction)
{
    std::optional<Rect> cut = bestFittingCut(image, frame);
    if (!cut)
        return nullptr;
    pushToDirection(*cut, direction, static_cast<SInt32>(CGImageGetWidth(image)),
                    static_cast<SInt32>(CGImageGetHeight(image)));
    return CGImageCreateWithImageInRect(image, CGGLUE_QDCROP2CGCROP(*cut, image));
}

CGImageRef CGGLUE_CREATEROTATEIMAGEFROMIMAGE(const CGImageRef& image, SInt16 orientation)
{
    if (!image)
        return nullptr;
    const Turn turn = turnFor(orientation);
    if (turn.degrees == 0)
        return CGImageCreateCopy(image);
    const auto w = static_cast<SInt32>(CGImageGetWidth(image)), h = static_cast<SInt32>(CGImageGetHeight(image));
    const SInt32 resultW = turn.swapsSides ? h : w, resultH = turn.swapsSides ? w : h;
    GWorldPtr world = COMMONPROCS_ALLOCATEGWORLD(static_cast<SInt16>(resultW), static_cast<SInt16>(resultH));
    COMMONPROCS_ASSERT(world.get(), Str255("Cannot allocate new GWorld in CreateRotateImageFromImage (CGglue)"));
    // The white ground must be laid before drawing, and the draw call passes false for clear so
    // that it stays behind transparent parts of the image.
    COMMONPROCS_CLEARGW(world.get(), {0xFFFF, 0xFFFF, 0xFFFF});
    // Drawing turns the image about the rectangle's centre, so the unturned w × h rectangle is
    // centred on the result. A 400 × 300 image turned by 90 degrees gets a 300 × 400 world, dx −50
    // and dy 50; both centres are then at (150, 200).
    const SInt32 dx = -(w / 2 - resultW / 2), dy = resultH / 2 - h / 2;
    const Rect placed{static_cast<SInt16>(dy), static_cast<SInt16>(dx), static_cast<SInt16>(dy + h),
                      static_cast<SInt16>(dx + w)};
    CGGLUE_DRAWCGIMAGEINQDRECT(world.get(), image, placed, static_cast<float>(turn.degrees * 0.017453292519943295),
                               false);
    return CGGLUE_GWORLD2CGIMAGE(world.get());
}

CGImageRef CGGLUE_CREATELEFTROTATEDIMAGE(const CGImageRef& image)
{
    return CGGLUE_CREATEROTATEIMAGEFROMIMAGE(image, 8);
}

CGImageRef CGGLUE_CREATERIGHTROTATEDIMAGE(const CGImageRef& image)
{
    return CGGLUE_CREATEROTATEIMAGEFROMIMAGE(image, 6);
}

void CGGLUE_INVERTCONTEXT(CGContext* context)
{
    COMMONPROCS_ASSERT(context, Str255("NIL context in InvertContext"));
    CGContextSaveGState(context);
    // Exclusion gives d + s − 2ds, which for a white source is 1 − d, so 0.2 becomes 0.8. The
    // saved state keeps this mode and the white fill from leaking to the caller.
    CGContextSetBlendMode(context, kCGBlendModeExclusion);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    const CGRect all = CGRectMake(0, 0, CGBitmapContextGetWidth(context), CGBitmapContextGetHeight(context));
    CGContextFillRect(context, all);
    CGContextFlush(context);
    CGContextRestoreGState(context);
}

CGImageRef CGGLUE_CREATEMASKFROMIMAGE(const CGImageRef& image)
{
    if (!image)
        return nullptr;
    const Rect bounds = CGGLUE_GETIMAGERECT(image);
    CGContextRef grey = CGCOMMONPROCS_ALLOCATERECTGRAYCONTEXT(bounds, true);
    if (!grey)
        return nullptr;
    // The target size is read from the context, not the image, so an image whose sides were held
    // at the Rect limit is scaled to fit rather than cropped.
    const CGRect all = CGRectMake(0, 0, CGBitmapContextGetWidth(grey), CGBitmapContextGetHeight(grey));
    CGContextClearRect(grey, all);
    CGContextDrawImage(grey, all, image);
    return CGBitmapContextCreateImage(grey);
}
