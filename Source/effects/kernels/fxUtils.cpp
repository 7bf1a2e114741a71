/*
 * Supplies the effect kernels with row addresses, colour conversions and whole-bitmap compositing.
 * Panes and the vignette are drawn in a bitmap of their own and returned as images, which the
 * blending helper then stretches over a target context. Each drawing helper sets fill colour,
 * blend mode or alpha between a save and a restore, so nothing leaks into the caller's later
 * drawing.
 */
#include "effects/kernels/fxUtils.h"

#include "platform/quartz/CGGradient.h"
#include "toolkit/CGCocoaGlue.h"

#include <cmath>

namespace {

// A colour record's component as the panes take it: its high byte over 255.
float paneComponent(UInt16 component) { return float(component >> 8) / 255.0f; }

} // namespace

addrHack fxRowAddress(CGContext* context, int y)
{
    // The height test keeps the offset inside the bitmap; callers get a null address for a bad row
    // and must not step from it.
    if (!context || y < 0 || std::size_t(y) >= CGBitmapContextGetHeight(context))
        return {};
    auto* base = static_cast<unsigned char*>(CGBitmapContextGetData(context));
    // With 400 bytes per row, row 2 starts 800 bytes past the base; the stride is asked for
    // because rows may be padded beyond width × 4.
    return {base + std::size_t(y) * CGBitmapContextGetBytesPerRow(context)};
}

pixRec FXUTILS_LONGINT2PIXREC(SInt32 color)
{
    pixRec pixel{};
    pixel.a = 0;
    // Each cast keeps the low 8 bits of the shifted number, so whatever lies above bit 23 is
    // dropped.
    pixel.r = static_cast<unsigned char>(color >> 16);
    pixel.g = static_cast<unsigned char>(color >> 8);
    pixel.b = static_cast<unsigned char>(color);
    return pixel;
}

// Alpha is left out, so a record sent through the packed number and back returns with alpha 0. Red
// 1, green 2, blue 3 give 65536 + 512 + 3 = 66051.
SInt32 FXUTILS_PIXREC2LONGINT(pixRec pixel) { return pixel.r * 65536 + pixel.g * 256 + pixel.b; }

SInt32 FXUTILS_RGBCOLOR2LONGINT(const RGBColor& color)
{
    // Only the high byte of each 16-bit component counts: 0x80FF and 0x8000 both become 0x80.
    return (color.red >> 8) * 65536 + (color.green >> 8) * 256 + (color.blue >> 8);
}

RGBColor FXUTILS_LONGINT2RGBCOLOR(SInt32 color)
{
    // The byte goes into the high half and the low half stays 0, so 0xFF becomes 0xFF00, not
    // 0xFFFF. The readers here take only the high byte, so the round trip loses nothing.
    auto high = [](SInt32 byte) { return static_cast<UInt16>((byte & 0xFF) << 8); };
    return {high(color >> 16), high(color >> 8), high(color)};
}

NSRect FXUTILS_NSRECTMAKE(double x, double y, double w, double h)
{
    // A float holds 24 significant bits, so a coordinate of 16777217 comes out as 16777216.
    return NSMakeRect(float(x), float(y), float(w), float(h));
}

void FXUTILS_GETCONTEXTDIMS(CGContext* context, SInt32& width, SInt32& height)
{
    width = SInt32(CGBitmapContextGetWidth(context));
    height = SInt32(CGBitmapContextGetHeight(context));
}

CGImageRef FXUTILS_CREATERGBCOLORPANE(CGRect rect, float r, float g, float b, float a)
{
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(rect, true);
    if (!context)
        return nullptr;
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, r, g, b, a);
    // The whole bitmap: a rect away from the origin would leave part of the pane empty.
    CGContextFillRect(
        context, CGRectMake(0, 0, double(CGBitmapContextGetWidth(context)), double(CGBitmapContextGetHeight(context))));
    CGContextRestoreGState(context);
    return CGBitmapContextCreateImageAndRelease(context);
}

CGImageRef FXUTILS_CREATECOLORPANE(CGRect rect, const RGBColor& color)
{
    return FXUTILS_CREATERGBCOLORPANE(rect, paneComponent(color.red), paneComponent(color.green),
                                      paneComponent(color.blue), 1.0f);
}

CGImageRef FXUTILS_CREATEVIGNETTEIMAGE(CGRect rect, double inner, double width)
{
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(rect, true);
    if (!context)
        return nullptr;
    // The sides are cut to whole pixels before the diagonal and the centre are worked out from
    // them.
    const auto w = std::int64_t(rect.size.width), h = std::int64_t(rect.size.height);
    const double diagonal = std::sqrt(double(w * w + h * h));
    // For a 300 × 400 rect the diagonal is 500: inner 40 starts the ramp at 200 and width 20 makes
    // it 100 long, ending at 300. The corners, 250 from the centre, are then half way to black.
    const double startRadius = std::max(0.0, diagonal * inner / 100);
    // At least one pixel keeps the end radius beyond the start radius even when width is 0.
    const double rampWidth = std::max(1.0, diagonal * width / 100);

    static constexpr CGFloat components[] = {1, 1, 1, 1, 0, 0, 0, 1};
    static constexpr CGFloat locations[] = {0, 1};
    CGGradientRef gradient =
        CGGradientCreateWithColorComponents(CGColorSpaceCreateDeviceRGB(), components, locations, 2);
    const CGPoint centre = CGPointMake(double(w) / 2, double(h) / 2);
    CGContextSaveGState(context);
    // The gradient leaves the disc inside its start radius unpainted, so the white there comes
    // from this fill.
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, double(w), double(h)));
    // The option carries the black on past the end radius out to the corners.
    CGContextDrawRadialGradient(context, gradient, centre, startRadius, centre, startRadius + rampWidth,
                                kCGGradientDrawsAfterEndLocation);
    CGContextRestoreGState(context);
    return CGBitmapContextCreateImageAndRelease(context);
}

void FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(CGContext* context, const CGImageRef& image, SInt16 mode,
                                                     float alpha)
{
    if (!context || !image)
        return;
    CGContextSaveGState(context);
    CGContextSetBlendMode(context, static_cast<CGBlendMode>(mode));
    CGContextSetAlpha(context, alpha);
    CGContextDrawImage(
        context, CGRectMake(0, 0, double(CGBitmapContextGetWidth(context)), double(CGBitmapContextGetHeight(context))),
        image);
    CGContextRestoreGState(context);
}

CGContextRef fxCreateContextCopy(CGContext* context)
{
    return context ? CGCOCOAGLUE_CGCONTEXTCREATECOPY(context, true) : nullptr;
}

CGRect fxContextRect(CGContext* context)
{
    return CGRectMake(0, 0, double(CGBitmapContextGetWidth(context)), double(CGBitmapContextGetHeight(context)));
}

void fxFillWithBlendModeAndAlpha(CGContext* context, const RGBColor& color, SInt16 mode, float alpha)
{
    if (!context)
        return;
    CGContextSaveGState(context);
    CGContextSetBlendMode(context, static_cast<CGBlendMode>(mode));
    CGContextSetAlpha(context, alpha);
    // The colour itself is opaque; the strength comes from the global alpha alone, as it does when
    // a pane is drawn.
    CGContextSetRGBFillColor(context, paneComponent(color.red), paneComponent(color.green), paneComponent(color.blue),
                             1);
    CGContextFillRect(context, fxContextRect(context));
    CGContextRestoreGState(context);
}
