/*
 * Turns a caller's drawing callback into a tile for fills. CGPatternCreate checks and stores the
 * callbacks; setting the pattern as fill runs the callback once into a bitmap and stores that cell
 * with its placement in the context's state. Later changes to what info points at do not reach a
 * fill already set.
 */
#include "platform/quartz/CGPattern.h"

#include "platform/quartz/CGContextInternal.h"
#include "platform/quartz/ImageBuffer.h"

#include <QPainter>

#include <cmath>

CGPattern::CGPattern(void* info, CGRect bounds, CGAffineTransform matrix, CGFloat xStep, CGFloat yStep,
                     const CGPatternCallbacks& callbacks)
    : info_(info), bounds_(bounds), matrix_(matrix), xStep_(xStep), yStep_(yStep), callbacks_(callbacks)
{}

// Since patterns cannot be copied, info is released once, when the last handle goes.
CGPattern::~CGPattern()
{
    if (callbacks_.releaseInfo)
        callbacks_.releaseInfo(info_);
}

QImage CGPattern::drawCell(CGFloat alpha) const
{
    // Part pixels round up, so a step of 7.2 gives 8 pixels.
    const auto side = [](CGFloat step) { return std::size_t(std::max<CGFloat>(1, std::ceil(step))); };
    CGContextRef cell = CGBitmapContextCreate(nullptr, side(xStep_), side(yStep_), 8, 0, CGColorSpaceCreateDeviceRGB(),
                                              kCGImageAlphaPremultipliedFirst);
    if (!cell)
        return {};
    // Puts the lower-left corner of the bounds at the cell's origin, so the callback draws in its
    // own coordinates.
    CGContextTranslateCTM(cell, -bounds_.origin.x, -bounds_.origin.y);
    callbacks_.drawPattern(info_, cell);
    // Copied because the context is local and goes when this function returns.
    QImage pixels = CGBitmapContextGetQImage(cell)->copy();
    if (alpha >= 1)
        return pixels;
    QImage faded = newImageBuffer(pixels.size(), pixels.format());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(std::max<CGFloat>(0, alpha));
    painter.drawImage(0, 0, pixels);
    return faded;
}

CGPatternRef CGPatternCreate(void* info, CGRect bounds, CGAffineTransform matrix, CGFloat xStep, CGFloat yStep,
                             CGPatternTiling, bool isColored, const CGPatternCallbacks* callbacks)
{
    // Written as !(step > 0) so that NaN is refused too. On nil no pattern exists, so releaseInfo
    // is not called and info stays the caller's.
    if (!callbacks || !callbacks->drawPattern || !isColored || !(xStep > 0) || !(yStep > 0))
        return nullptr;
    return std::make_shared<const CGPattern>(info, bounds, matrix, xStep, yStep, *callbacks);
}

CGColorSpaceRef CGColorSpaceCreatePattern(const CGColorSpaceRef& baseSpace)
{
    if (baseSpace)
        return nullptr;
    return std::make_shared<const CGColorSpace>(CGColorSpace{CGColorSpaceModel::Pattern});
}

void CGContextSetFillColorSpace(CGContext* c, const CGColorSpaceRef& space)
{
    if (c && !(space && space->model == CGColorSpaceModel::Pattern))
        cgcontext::state(c).fillPattern.reset();
}

void CGContextSetFillPattern(CGContext* c, const CGPatternRef& pattern, const CGFloat* components)
{
    if (!c)
        return;
    if (!pattern) {
        cgcontext::state(c).fillPattern.reset();
        return;
    }
    // Alpha is baked into the cell here, so another alpha means setting the pattern again.
    const QImage cell = pattern->drawCell(components ? components[0] : 1);
    // A cell's top row is the pattern's y = step; the matrix then places it in y-up base space.
    const QTransform cellToBase =
        QTransform(1, 0, 0, -1, 0, pattern->step().height) * CGAffineTransformToQTransform(pattern->matrix());
    cgcontext::state(c).fillPattern = CGContext::FillPattern{cell, cellToBase};
}
