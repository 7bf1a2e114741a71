/*
 * Allocates off-screen worlds and draws into them with QuickDraw calls, which act on whatever port
 * is current. Functions that draw into a given world therefore put a DrawingInto on the stack
 * first, and its destructor brings back the caller's port and device on each way out. Copies
 * between worlds run through copyPorts, which also sets the colours the transfer depends on. The
 * two justified-box functions take no world: the caller makes the port current and sets its font
 * beforehand.
 */
#include "toolkit/commonprocs_gworlds.h"

#include "toolkit/commonprocs.h"

#include <cmath>

namespace {

// Makes a world the current port for the life of the object.
class DrawingInto {
public:
    explicit DrawingInto(CGrafPtr world)
    {
        // The pair must be read before SetGWorld replaces it, since the destructor puts back
        // exactly these values.
        GetGWorld(&savedPort_, &savedDevice_);
        SetGWorld(world, nullptr);
    }
    ~DrawingInto() { SetGWorld(savedPort_, savedDevice_); }
    // A copy would restore the saved port a second time, perhaps after another port had been made
    // current.
    DrawingInto(const DrawingInto&) = delete;
    DrawingInto& operator=(const DrawingInto&) = delete;

private:
    CGrafPtr savedPort_ = nullptr;
    GDHandle savedDevice_ = nullptr;
};

// At (0, 0), each side at least 1.
Rect worldBounds(const Rect& r)
{
    Rect bounds = r;
    // Only the position is dropped: left 10, top 20, right 110, bottom 70 becomes 0, 0, 100, 50.
    OffsetRect(bounds, -r.left, -r.top);
    // An empty or inverted side becomes one pixel, so a right edge of -5 with left 0 turns into 1.
    if (bounds.right - bounds.left < 1)
        bounds.right = SInt16(bounds.left + 1);
    if (bounds.bottom - bounds.top < 1)
        bounds.bottom = SInt16(bounds.top + 1);
    return bounds;
}

void copyPorts(CGrafPtr source, CGrafPtr target, const Rect& targetRect)
{
    const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    DrawingInto into(target);
    // CopyBits tints the pixels with the port's foreground and background colours; black on white
    // copies them unchanged. Both are set after the target becomes current, because they belong to
    // the port.
    RGBForeColor(black);
    RGBBackColor(white);
    CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(target), source->portRect, targetRect, srcCopy,
             nullptr);
}

} // namespace

RGBColor COMMONPROCS_SETRGBCOLOR(UInt16 red, UInt16 green, UInt16 blue) { return {red, green, blue}; }

Rect COMMONPROCS_GETPORTRECT(CGrafPtr port)
{
    Rect bounds;
    GetPortBounds(port, &bounds);
    return bounds;
}

Rect COMMONPROCS_CARBONGETPORTBOUNDS(CGrafPtr port) { return COMMONPROCS_GETPORTRECT(port); }
BitMap COMMONPROCS_CARBONGETPORTBITMAPFORCOPYBITS(CGrafPtr port) { return GetPortBitMapForCopyBits(port); }

Rect COMMONPROCS_GETPICTUREFRAME(const PicHandle& picture)
{
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    return frame;
}

void COMMONPROCS_LOCKGWORLD(CGrafPtr world)
{
    if (world)
        LockPixels(world);
}

GWorldPtr COMMONPROCS_ALLOCATEGWORLD(SInt16 width, SInt16 height)
{
    GWorldPtr world;
    Rect bounds;
    SetRect(bounds, 0, 0, width, height);
    // Unlike COMMONPROCS_ALLOCATERECTGWORLD, this passes the size on as it is, without raising a
    // side to 1.
    NewGWorld(world, 32, bounds, nullptr, nullptr, 0);
    COMMONPROCS_LOCKGWORLD(world.get());
    return world;
}

GWorldPtr COMMONPROCS_ALLOCATERECTGWORLD(const Rect& r)
{
    GWorldPtr world;
    // The status chooses the alert: memory full, another error, or success with a nil world. The
    // alert only informs; the function still returns, so the caller must test for nil.
    const OSErr status = NewGWorld(world, 32, worldBounds(r), nullptr, nullptr, 0);
    if (status == memFullErr) {
        COMMONPROCS_NOTIFYWITHHEADLINE(
            "qo/r luma vista ran out of Memory",
            "A request for memory to perform this operation was refused by Mac OS. If you run into this problem, "
            "you may be using lots of very hi-resolution source images, or are trying to render to high dpi count."
            "\r\rIn all likelihood, the application will Terminate so");
    } else if (status != noErr) {
        COMMONPROCS_NOTIFYWITHHEADLINE(
            "Allocation Error - Termination Imminent",
            "NewGWorld returned " + COMMONPROCS_NUM2TEXT(status)
                + " as error during memory allocation in AllocateRectGWorld. In all likelyhood "
                + "this will result in an Assertion failure fairly soon. Hold your breath...");
    } else if (!world) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Allocation Error - NIL returned",
                                       "NewGWorld returned a nil GWorld but did not warn orvel about it. Termination "
                                       "due to assertion failure likely");
    }
    // Whatever the failed call left in world is dropped, so a result that is not nil means
    // success.
    if (status != noErr)
        world.reset();
    return world;
}

GWorldPtr COMMONPROCS_ALLOCATERECTGWORLDMEMMANAGED(const Rect& r, std::shared_ptr<unsigned char[]>& buffer)
{
    // Cleared first, so that a failure below leaves the caller with no buffer from an earlier
    // call.
    buffer.reset();
    SInt32 width, height;
    COMMONPROCS_GETDIMS(r, width, height);
    // An empty rect is refused here rather than raised to one pixel.
    if (width < 1 || height < 1)
        return nullptr;
    // Rows have no padding, which matches the row bytes of 4 * width given to NewGWorldFromPtr:
    // 100 by 50 pixels take 20000 bytes. The product is worked in size_t, not in SInt32.
    const std::size_t bytes = std::size_t(height) * 4 * std::size_t(width);
    // The closing parentheses zero the bytes, and nothrow turns a refused block into a null
    // pointer instead of an exception.
    std::shared_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[bytes]());
    if (!block)
        return nullptr;
    GWorldPtr world;
    if (NewGWorldFromPtr(world, worldBounds(r), block, 4 * width) != noErr)
        return nullptr;
    // Handed over only once the world exists, so the caller gets both or neither.
    buffer = std::move(block);
    return world;
}

void COMMONPROCS_DRAWGWINGW(CGrafPtr source, CGrafPtr target, const Rect& targetRect)
{
    if (source && target)
        copyPorts(source, target, targetRect);
}

void COMMONPROCS_SOURCE2TARGET(CGrafPtr source, CGrafPtr target)
{
    if (source && target)
        copyPorts(source, target, target->portRect);
}

GWorldPtr COMMONPROCS_MAKEGWORLDCLONE(CGrafPtr world)
{
    if (!world)
        return nullptr;
    // The clone starts at (0, 0) wherever the source's portRect lies; the copy then maps one
    // portRect onto the other.
    GWorldPtr clone = COMMONPROCS_ALLOCATERECTGWORLD(world->portRect);
    if (clone)
        COMMONPROCS_SOURCE2TARGET(world, clone.get());
    return clone;
}

void COMMONPROCS_DRAWPICTUREINGW(CGrafPtr world, const PicHandle& picture, const Rect& r)
{
    if (!world || !picture)
        return;
    DrawingInto into(world);
    DrawPicture(picture, r);
}

void COMMONPROCS_CLEARGW(CGrafPtr world, const RGBColor& color)
{
    if (!world)
        return;
    DrawingInto into(world);
    RGBForeColor(color);
    PaintRect(world->portRect);
    // Must run while the world is still current: the foreground colour belongs to the port, and
    // going back to the earlier port would not reset it.
    RGBForeColor({0, 0, 0});
}

void COMMONPROCS_INVERTGW(CGrafPtr world)
{
    if (!world)
        return;
    DrawingInto into(world);
    InvertRect(world->portRect);
}

void COMMONPROCS_XORFRAMEINGW(CGrafPtr world, const Rect& r, const RGBColor& color)
{
    if (!world)
        return;
    DrawingInto into(world);
    PenState saved;
    // The saved state covers the pen's mode, size and pattern but not the colour, so the world
    // keeps the given colour as its foreground.
    GetPenState(&saved);
    RGBForeColor(color);
    PenMode(patXor);
    FrameRect(r);
    SetPenState(saved);
}

void COMMONPROCS_DRAWJUSTIFIEDTEXTINBOX(const Rect& box, SInt16 justification, double fontSize, const Str255& text)
{
    SInt32 w, h;
    COMMONPROCS_GETDIMS(box, w, h);
    const SInt32 size = SInt32(std::trunc(fontSize));
    const SInt32 tw = StringWidth(text);
    // With a box from 0 to 100 and text 40 wide, x is 1 for left, 30 for centred and 59 for right.
    SInt32 x = box.left + 1;
    if (justification == 2)
        x = box.left + w / 2 - tw / 2;
    else if (justification == 3)
        x = box.right - 1 - tw;
    // The baseline lies half the font size below the middle, less a fifth of the size. For top 0,
    // bottom 40 and size 12 that is 40 - 20 + 6 - 2 = 24. fontSize only places the text; it does
    // not change the port's font.
    const SInt32 y = box.bottom - h / 2 + size / 2 - SInt32(std::trunc(fontSize * 0.2));
    MoveTo(clampToSInt16(x), clampToSInt16(y));
    DrawString(text);
}

void COMMONPROCS_PAINTJUSTIFIEDRECT(const Rect& box, SInt16 justification, const Str255& text)
{
    SInt32 w, h;
    COMMONPROCS_GETDIMS(box, w, h);
    const SInt32 tw = StringWidth(text);
    Rect painted = box;
    // Leaves one pixel on either side of text placed by COMMONPROCS_DRAWJUSTIFIEDTEXTINBOX. For a
    // box from 0 to 100 and text 40 wide, it paints 0 to 42, 29 to 71 or 58 to 100. With another
    // justification value the whole box is painted.
    if (justification == 1) {
        painted.right = clampToSInt16(box.left + 2 + tw);
    } else if (justification == 2) {
        painted.left = clampToSInt16(box.left + w / 2 - tw / 2 - 1);
        painted.right = clampToSInt16(painted.left + 2 + tw);
    } else if (justification == 3) {
        painted.left = clampToSInt16(box.right - 2 - tw);
    }
    PaintRect(painted);
}
