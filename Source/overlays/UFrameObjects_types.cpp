/*
 * Draws frames as nested rectangles, working from the outer edge inwards. A type gives drawRings a
 * divisor and a list of rings; drawRings turns the sliders into insets, paints the whole layer in
 * color1, then fills or clears each inset over the last. What stays visible of each step is a
 * ring, and the final clear opens the middle for the picture.
 */
#include "overlays/UFrameObjects.h"

#include "platform/quartz/CGContext.h"

#include <cmath>
#include <initializer_list>

namespace {

enum class Ink { Colour1, Colour2, Clear };

// Up to the inset of measure b (1 to 3) the layer shows ink.
struct Ring {
    // Counted from 1, since drawRings subtracts one to index its three measures.
    int measure;
    Ink ink;
};

// (b, b, W − 2b, H − 2b); the platform normalises it when insets cross.
CGRect insetOf(CGFloat width, CGFloat height, float b) { return CGRectMake(b, b, width - 2 * b, height - 2 * b); }

void setInk(CGContext* context, const OverlayRGB& colour)
{
    CGContextSetRGBFillColor(context, colour.red, colour.green, colour.blue, 1);
}

// The layer filled with color1, then each ring's inset filled or cleared in turn.
void drawRings(TFrameGeneric& frame, CGContext* context, double divisor, std::initializer_list<Ring> rings)
{
    if (!context)
        return;
    const auto width = CGFloat(CGBitmapContextGetWidth(context)), height = CGFloat(CGBitmapContextGetHeight(context));
    const auto u = float(std::sqrt(double(width) * width + double(height) * height) / divisor);
    // Insets add up, so each slider sets its own ring's width. On 900 × 1200 with divisor 30 the
    // unit is 1500 / 30 = 50, and 20, 10 and 5 % give insets of 10, 15 and 17.5 pixels.
    const float b1 = frame.s1 / 100 * u;
    const float b2 = b1 + frame.s2 / 100 * u;
    const float b3 = b2 + frame.s3 / 100 * u;
    const float measures[] = {b1, b2, b3};
    const OverlayRGB colour1 = overlayRGB(frame.color1), colour2 = overlayRGB(frame.color2);
    const CGRect whole = CGRectMake(0, 0, width, height);

    CGContextSaveGState(context);
    CGContextClearRect(context, whole);
    setInk(context, colour1);
    CGContextFillRect(context, whole);
    // The list must run from the smallest inset up, as each step covers everything inside it.
    for (const Ring& ring : rings) {
        const CGRect inset = insetOf(width, height, measures[ring.measure - 1]);
        if (ring.ink == Ink::Clear) {
            CGContextClearRect(context, inset);
            continue;
        }
        setInk(context, ring.ink == Ink::Colour1 ? colour1 : colour2);
        CGContextFillRect(context, inset);
    }
    CGContextRestoreGState(context);
    frame.postProcess(context);
}

} // namespace

// Skips postProcess as well, unlike the other frame types.
void TFrameNone::applyFrameToContext(CGContext*) {}

void TFrameSimpleOneColor::applyFrameToContext(CGContext* context) { drawRings(*this, context, 10, {{1, Ink::Clear}}); }

void TFrameStylishOneColor::applyFrameToContext(CGContext* context)
{
    drawRings(*this, context, 30, {{1, Ink::Clear}, {2, Ink::Colour1}, {3, Ink::Clear}});
}

void TFrameSimpleTwoColor::applyFrameToContext(CGContext* context)
{
    drawRings(*this, context, 20, {{1, Ink::Colour2}, {2, Ink::Clear}});
}

void TFrameStylishTwoColor::applyFrameToContext(CGContext* context)
{
    drawRings(*this, context, 30, {{1, Ink::Colour2}, {2, Ink::Colour1}, {3, Ink::Clear}});
}
