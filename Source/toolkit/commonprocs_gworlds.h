#pragma once
// Off-screen graphics worlds of 32 bits per pixel: allocation with the memory
// alerts, copying between worlds, clearing, inverting and framing, and a line
// of text or its background placed in a box of the current port.
// Procedures that draw into a world make it current and restore the previous
// port afterwards.

#include "platform/carbon/QDOffscreen.h"
#include "platform/carbon/Quickdraw.h"
#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"

#include <memory>

RGBColor COMMONPROCS_SETRGBCOLOR(UInt16 red, UInt16 green, UInt16 blue);

Rect COMMONPROCS_GETPORTRECT(CGrafPtr port);
Rect COMMONPROCS_CARBONGETPORTBOUNDS(CGrafPtr port);
BitMap COMMONPROCS_CARBONGETPORTBITMAPFORCOPYBITS(CGrafPtr port);
// The empty rectangle for no picture.
Rect COMMONPROCS_GETPICTUREFRAME(const PicHandle& picture);
void COMMONPROCS_LOCKGWORLD(CGrafPtr world);

// A locked world for (0, 0, width, height); nil, silently, when it cannot be made.
GWorldPtr COMMONPROCS_ALLOCATEGWORLD(SInt16 width, SInt16 height);
// A world of the rect's size at (0, 0), each side at least 1; nil after an alert
// when it cannot be made.
GWorldPtr COMMONPROCS_ALLOCATERECTGWORLD(const Rect& r);
// A world drawing into a zero-filled buffer of height × 4 × width bytes that the
// caller and the world share; nil (and no buffer) when memory is short.
GWorldPtr COMMONPROCS_ALLOCATERECTGWORLDMEMMANAGED(const Rect& r, std::shared_ptr<unsigned char[]>& buffer);

// The whole source port copied into the target rectangle, scaled.
void COMMONPROCS_DRAWGWINGW(CGrafPtr source, CGrafPtr target, const Rect& targetRect);
// The whole source port copied onto the whole target port.
void COMMONPROCS_SOURCE2TARGET(CGrafPtr source, CGrafPtr target);
GWorldPtr COMMONPROCS_MAKEGWORLDCLONE(CGrafPtr world);
void COMMONPROCS_DRAWPICTUREINGW(CGrafPtr world, const PicHandle& picture, const Rect& r);
// Paints the bounds in the colour, then leaves the foreground black.
void COMMONPROCS_CLEARGW(CGrafPtr world, const RGBColor& color);
void COMMONPROCS_INVERTGW(CGrafPtr world);
// Frames the rect in the colour with the exclusive-or pen: twice restores the world.
void COMMONPROCS_XORFRAMEINGW(CGrafPtr world, const Rect& r, const RGBColor& color);

// Justification: 1 left, 2 centred, 3 right; any other value as 1.
void COMMONPROCS_DRAWJUSTIFIEDTEXTINBOX(const Rect& box, SInt16 justification, double fontSize, const Str255& text);
void COMMONPROCS_PAINTJUSTIFIEDRECT(const Rect& box, SInt16 justification, const Str255& text);
