/*
 * Edits the context's current graphics state. Most setters just record a value, with colour parts,
 * alpha and line width brought into range first. The CTM and the clip accumulate instead: each
 * transform is combined with the one in force, and each new clip area narrows the last. The clip
 * is held in device space, so a later CTM change leaves it where it is. Clipping to the path also
 * uses up what the path functions have built.
 */
#include "platform/quartz/CGContextInternal.h"

#include <algorithm>
#include <optional>
#include <utility>

using namespace cgcontext;

namespace {

QColor rgba(CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    // Out-of-range parts are pinned, not rejected: 1.5 becomes 1 and -0.2 becomes 0.
    auto clamp = [](CGFloat v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(clamp(r), clamp(g), clamp(b), clamp(a));
}

void clipTo(CGContext* c, QPainterPath area)
{
    std::optional<QPainterPath>& clip = state(c).clip;
    // No value means unclipped, so the first area is taken as it stands. That differs from an
    // empty path, which is a clip with nothing inside it.
    clip = clip ? clip->intersected(area) : std::move(area);
}

// The current path becomes part of the clip, and is consumed.
void clipToPath(CGContext* c, Qt::FillRule rule)
{
    if (!c)
        return;
    // The path is already in device space, so unlike the rectangle in CGContextClipToRect it must
    // not be mapped through the CTM again.
    QPainterPath area = std::exchange(path(c), QPainterPath());
    // The rule has to be set before clipTo, because it decides which parts count as inside when
    // the areas are intersected.
    area.setFillRule(rule);
    clipTo(c, std::move(area));
}

} // namespace

void CGContextSaveGState(CGContext* c)
{
    if (c)
        CGContextInternal::saveState(c);
}

void CGContextRestoreGState(CGContext* c)
{
    if (c)
        CGContextInternal::restoreState(c);
}

void CGContextSetAlpha(CGContext* c, CGFloat alpha)
{
    if (c)
        state(c).alpha = std::clamp(alpha, 0.0, 1.0);
}
void CGContextSetBlendMode(CGContext* c, CGBlendMode mode)
{
    if (c)
        state(c).blendMode = mode;
}
void CGContextSetShouldAntialias(CGContext* c, bool antialias)
{
    if (c)
        state(c).shouldAntialias = antialias;
}
void CGContextSetAllowsAntialiasing(CGContext* c, bool allows)
{
    if (c)
        state(c).allowsAntialiasing = allows;
}
void CGContextSetInterpolationQuality(CGContext* c, CGInterpolationQuality quality)
{
    if (c)
        state(c).interpolation = quality;
}
void CGContextSetRGBFillColor(CGContext* c, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    if (!c)
        return;
    state(c).fill = rgba(r, g, b, a);
    // A plain colour replaces any fill pattern set earlier, so the two are not left in the state
    // together.
    state(c).fillPattern.reset();
}
void CGContextSetRGBStrokeColor(CGContext* c, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    if (c)
        state(c).stroke = rgba(r, g, b, a);
}
void CGContextSetGrayFillColor(CGContext* c, CGFloat grey, CGFloat a)
{
    // The null check is left to the RGB setter, which also clears the fill pattern.
    CGContextSetRGBFillColor(c, grey, grey, grey, a);
}
void CGContextSetGrayStrokeColor(CGContext* c, CGFloat grey, CGFloat a)
{
    CGContextSetRGBStrokeColor(c, grey, grey, grey, a);
}

void CGContextSetFillColorWithColor(CGContext* c, const CGColorRef& color)
{
    if (c && color) {
        state(c).fill = rgba(color->red, color->green, color->blue, color->alpha);
        state(c).fillPattern.reset();
    }
}

void CGContextSetStrokeColorWithColor(CGContext* c, const CGColorRef& color)
{
    if (c && color)
        state(c).stroke = rgba(color->red, color->green, color->blue, color->alpha);
}

void CGContextSetLineWidth(CGContext* c, CGFloat width)
{
    // Negative widths become 0. With 0.0 as the first argument, std::max also turns a NaN width
    // into 0.
    if (c)
        state(c).lineWidth = std::max(0.0, width);
}
void CGContextSetLineCap(CGContext* c, CGLineCap cap)
{
    if (c)
        state(c).lineCap = cap;
}
void CGContextSetLineJoin(CGContext* c, CGLineJoin join)
{
    if (c)
        state(c).lineJoin = join;
}
void CGContextSetShadow(CGContext* c, CGSize offset, CGFloat blur)
{
    if (c)
        state(c).shadow = CGContext::Shadow{offset, blur};
}

void CGContextFlush(CGContext*) {}

CGAffineTransform CGContextGetCTM(const CGContext* c)
{
    return c ? CGAffineTransformFromQTransform(c->gstate().ctm) : CGAffineTransformIdentity;
}

void CGContextConcatCTM(CGContext* c, const CGAffineTransform& t)
{
    // Qt applies the left operand first, so the newest transform acts on user points before the
    // older ones. After translating by (10,0) and then scaling by 2, the user point (1,0) lands at
    // (12,0).
    if (c)
        state(c).ctm = CGAffineTransformToQTransform(t) * state(c).ctm;
}

void CGContextTranslateCTM(CGContext* c, CGFloat tx, CGFloat ty)
{
    CGContextConcatCTM(c, CGAffineTransformMakeTranslation(tx, ty));
}
void CGContextScaleCTM(CGContext* c, CGFloat sx, CGFloat sy)
{
    CGContextConcatCTM(c, CGAffineTransformMakeScale(sx, sy));
}
void CGContextRotateCTM(CGContext* c, CGFloat angle) { CGContextConcatCTM(c, CGAffineTransformMakeRotation(angle)); }

void CGContextClipToRect(CGContext* c, CGRect rect)
{
    if (!c)
        return;
    // Mapping the rectangle as a path keeps its true shape under rotation. The current path is not
    // touched.
    clipTo(c, state(c).ctm.map(rectPath(rect)));
}

void CGContextClip(CGContext* c) { clipToPath(c, Qt::WindingFill); }
void CGContextEOClip(CGContext* c) { clipToPath(c, Qt::OddEvenFill); }

CGRect CGContextGetClipBoundingBox(const CGContext* c)
{
    if (!c)
        return CGRectNull;
    // Device-space limits: even with no clip set, the answer goes no further than the bitmap.
    const QRectF bitmap(0, 0, c->image().width(), c->image().height());
    const GState& current = c->gstate();
    const QRectF area = current.clip ? current.clip->boundingRect().intersected(bitmap) : bitmap;
    // mapRect returns the upright box around the mapped area, so under rotation it can be larger
    // than the area itself. For an unclipped 200 by 100 bitmap with a CTM scale of 2 it is 100 by
    // 50.
    return toCGRect(current.ctm.inverted().mapRect(area));
}
