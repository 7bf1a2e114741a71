#pragma once
// Off-screen graphics worlds: owned ports of 32 bits per pixel over a QImage.

#include "platform/carbon/Quickdraw.h"

#include <memory>

using GWorldPtr = std::unique_ptr<GrafPort>;
using GWorldFlags = UInt32;

inline constexpr OSErr memFullErr = -108;

// Zero-filled pixels the size of bounds, whose top-left corner becomes the
// port's origin. memFullErr (and no world) when the memory cannot be had;
// only 32 bits per pixel are made.
OSErr NewGWorld(GWorldPtr& world, SInt16 pixelDepth, const Rect& bounds, const void* colorTable, GDHandle device,
                GWorldFlags flags);
// A world on memory shared with the caller: rows of rowBytes bytes from buffer.
OSErr NewGWorldFromPtr(GWorldPtr& world, const Rect& bounds, std::shared_ptr<unsigned char[]> buffer, SInt32 rowBytes);
// A world that is the current port stops being current.
void DisposeGWorld(GWorldPtr& world);
bool LockPixels(CGrafPtr world);
void UnlockPixels(CGrafPtr world);
void GetGWorld(CGrafPtr* port, GDHandle* device);
void SetGWorld(CGrafPtr port, GDHandle device);
