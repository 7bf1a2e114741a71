/*
 * Makes and disposes of ports that own their image or lie over a shared buffer, and passes the
 * current-world calls on to Quickdraw's current port. Both makers check the size before they build
 * the port, and a failure leaves the caller's pointer empty. Locking sets a flag on the port and
 * moves no pixels.
 */
#include "platform/carbon/QDOffscreen.h"

namespace {

Rect atOrigin(const Rect& bounds)
{
    Rect r = bounds;
    OffsetRect(r, -bounds.left, -bounds.top);
    return r;
}

} // namespace

OSErr NewGWorld(GWorldPtr& world, SInt16 pixelDepth, const Rect& bounds, const void*, GDHandle, GWorldFlags)
{
    world.reset();
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    if (pixelDepth != 32 || width < 1 || height < 1)
        return paramErr;
    QImage pixels(width, height, QImage::Format_RGB32);
    if (pixels.isNull())
        return memFullErr;
    // A new QImage has undefined contents until it is filled.
    pixels.fill(0);
    world = std::make_unique<GrafPort>(std::move(pixels), atOrigin(bounds));
    return noErr;
}

OSErr NewGWorldFromPtr(GWorldPtr& world, const Rect& bounds, std::shared_ptr<unsigned char[]> buffer, SInt32 rowBytes)
{
    world.reset();
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    // A row of 100 pixels needs at least 400 bytes; anything more is padding.
    if (!buffer || width < 1 || height < 1 || rowBytes < 4 * width)
        return paramErr;
    QImage pixels(buffer.get(), width, height, rowBytes, QImage::Format_RGB32);
    if (pixels.isNull())
        return memFullErr;
    world = std::make_unique<GrafPort>(std::move(pixels), atOrigin(bounds));
    // The image only points at the buffer, so the port holds a share of it.
    world->buffer = std::move(buffer);
    return noErr;
}

void DisposeGWorld(GWorldPtr& world)
{
    CGrafPtr port = nullptr;
    GetPort(&port);
    // Without this the drawing calls would go on using a destroyed port.
    if (world && port == world.get())
        SetPort(nullptr);
    world.reset();
}

bool LockPixels(CGrafPtr world)
{
    if (world)
        world->pixelsLocked = true;
    return world != nullptr;
}

void UnlockPixels(CGrafPtr world)
{
    if (world)
        world->pixelsLocked = false;
}

void GetGWorld(CGrafPtr* port, GDHandle* device)
{
    GetPort(port);
    if (device)
        *device = nullptr;
}

void SetGWorld(CGrafPtr port, GDHandle) { SetPort(port); }
