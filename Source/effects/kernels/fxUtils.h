#pragma once
// Pixel records of the working bitmap, colour-number conversions and the
// composite helpers (colour panes, the vignette, blended drawing). No state.
// Images and contexts handed back are the caller's; nil in gives nil out.

#include "platform/core/MacTypes.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/quartz/PixelRows.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Whether every number is finite. A kernel handed one that is not leaves its
// bitmap as it was, as a filter that cannot run does.
template <typename... Numbers>
bool fxFinite(Numbers... numbers)
{
    return (std::isfinite(double(numbers)) && ...);
}

// One pixel of the working bitmap, premultiplied: the bytes of one 0xAARRGGBB
// word in the host's memory order. Reach the channels by name only.
struct pixRec {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    unsigned char b, g, r, a;
#else
    unsigned char a, r, g, b;
#endif
};
using pixRecPtr = pixRec*;
static_assert(sizeof(pixRec) == 4);
static_assert(std::bit_cast<std::uint32_t>([] {
                  pixRec p{};
                  p.a = 0x11, p.r = 0x22, p.g = 0x33, p.b = 0x44;
                  return p;
              }()) == 0x11223344u,
              "pixRec must lie over the working bitmap's 0xAARRGGBB words");

struct greyRec {
    unsigned char grey;
};
using greyRecPtr = greyRec*;
using longIntPtr = std::int32_t*;

// One address of a bitmap row, seen as the pointer the loop steps with. A row
// is the base address plus row × bytes per row; each pixel is 4 bytes further.
struct addrHack {
    unsigned char* bytes = nullptr;
    pixRecPtr pix() const { return reinterpret_cast<pixRecPtr>(bytes); }
    greyRecPtr grey() const { return reinterpret_cast<greyRecPtr>(bytes); }
    longIntPtr longInt() const { return reinterpret_cast<longIntPtr>(bytes); }
};

// Row y of a context (0 is the top row in memory); empty for nil or a row outside it.
addrHack fxRowAddress(CGContext* context, int y);

// Runs op(pixRec&) on every pixel of a 32-bit working bitmap in place, rows
// split across cores, so op must depend on its own pixel only. Nothing for nil
// or a bitmap of another depth.
template <typename PixelOp>
void fxForEachPixel(CGContext* context, PixelOp op)
{
    if (!context || CGBitmapContextGetBitsPerPixel(context) != 32)
        return;
    const int width = int(CGBitmapContextGetWidth(context));
    // Taken once, before the bands start: reaching the pixels may detach them.
    const addrHack top = fxRowAddress(context, 0);
    const std::size_t stride = CGBitmapContextGetBytesPerRow(context);
    forEachRowBand(int(CGBitmapContextGetHeight(context)), width, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            pixRecPtr row = addrHack{top.bytes + std::size_t(y) * stride}.pix();
            for (int x = 0; x < width; ++x)
                op(row[x]);
        }
    });
}

// A tone curve: output level by input level.
using TColorArray = std::array<unsigned char, 256>;

// Packed colour numbers are 0x00RRGGBB.
pixRec FXUTILS_LONGINT2PIXREC(SInt32 color);
SInt32 FXUTILS_PIXREC2LONGINT(pixRec pixel);
SInt32 FXUTILS_RGBCOLOR2LONGINT(const RGBColor& color);
RGBColor FXUTILS_LONGINT2RGBCOLOR(SInt32 color);
// The four values narrowed to 32-bit floats, as the rectangle held them.
NSRect FXUTILS_NSRECTMAKE(double x, double y, double w, double h);
// 0 and 0 for nil.
void FXUTILS_GETCONTEXTDIMS(CGContext* context, SInt32& width, SInt32& height);

// A working-bitmap image of the rect's size filled with the colour.
CGImageRef FXUTILS_CREATERGBCOLORPANE(CGRect rect, float r, float g, float b, float a);
CGImageRef FXUTILS_CREATECOLORPANE(CGRect rect, const RGBColor& color);
// White in the middle, ramping to black: the ramp starts at inner percent of
// the diagonal from the centre and is width percent (at least 1 pixel) wide.
CGImageRef FXUTILS_CREATEVIGNETTEIMAGE(CGRect rect, double inner, double width);
// Draws the image stretched over the whole context with the blend mode (the
// CGBlendMode numbers) and global alpha; the context's state is kept.
void FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(CGContext* context, const CGImageRef& image, SInt16 mode,
                                                     float alpha);

// Our own composite helpers for the combined looks.

// The whole bitmap, (0, 0, W, H); empty for nil.
CGRect fxContextRect(CGContext* context);
// What drawing a one-colour pane of the colour record (FXUTILS_CREATECOLORPANE)
// over the whole context with the blend mode and alpha does, as a fill, so
// that no full-size pane is made.
void fxFillWithBlendModeAndAlpha(CGContext* context, const RGBColor& color, SInt16 mode, float alpha);
// A working bitmap holding the context's pixels (CGCOCOAGLUE_CGCONTEXTCREATECOPY); nil for nil.
CGContextRef fxCreateContextCopy(CGContext* context);
// An image of a copy of the context's pixels after treat(CGContext*) ran on
// the copy; the copy's pixels become the image. Nil when no copy can be made.
template <typename Treat>
CGImageRef fxCreateTreatedCopy(CGContext* context, Treat treat)
{
    CGContextRef copy = fxCreateContextCopy(context);
    if (!copy)
        return nullptr;
    treat(copy.get());
    return CGBitmapContextCreateImageAndRelease(copy);
}
