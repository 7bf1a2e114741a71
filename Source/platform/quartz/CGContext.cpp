/*
 * Holds a context's pixels and graphics state, and hands out painters set up from them. Writable
 * access goes through image(), which first gives the context its own copy if it is showing shared
 * pixels, so an image lent to it is not drawn on. A painter takes its opacity, blend mode, clip
 * and transform from the current state; for the non-separable modes it paints on a layer that is
 * blended in when the painter is destroyed.
 */
#include "platform/quartz/CGBlendModes.h"
#include "platform/quartz/CGContextInternal.h"
#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

QPainter::CompositionMode compositionMode(CGBlendMode mode)
{
    // The four non-separable modes (hue, saturation, colour, luminosity) have no
    // Qt counterpart: they paint normally into a layer that CGBlendModes blends.
    static constexpr std::array<QPainter::CompositionMode, 28> modes{
        QPainter::CompositionMode_SourceOver,      QPainter::CompositionMode_Multiply,
        QPainter::CompositionMode_Screen,          QPainter::CompositionMode_Overlay,
        QPainter::CompositionMode_Darken,          QPainter::CompositionMode_Lighten,
        QPainter::CompositionMode_ColorDodge,      QPainter::CompositionMode_ColorBurn,
        QPainter::CompositionMode_SoftLight,       QPainter::CompositionMode_HardLight,
        QPainter::CompositionMode_Difference,      QPainter::CompositionMode_Exclusion,
        QPainter::CompositionMode_SourceOver,      QPainter::CompositionMode_SourceOver,
        QPainter::CompositionMode_SourceOver,      QPainter::CompositionMode_SourceOver,
        QPainter::CompositionMode_Clear,           QPainter::CompositionMode_Source,
        QPainter::CompositionMode_SourceIn,        QPainter::CompositionMode_SourceOut,
        QPainter::CompositionMode_SourceAtop,      QPainter::CompositionMode_DestinationOver,
        QPainter::CompositionMode_DestinationIn,   QPainter::CompositionMode_DestinationOut,
        QPainter::CompositionMode_DestinationAtop, QPainter::CompositionMode_Xor,
        QPainter::CompositionMode_Multiply,        QPainter::CompositionMode_Plus};
    // The table is indexed by the mode's numeric value, so its order must match the enum. A value
    // past the end paints normally.
    const auto index = static_cast<std::size_t>(mode);
    return index < modes.size() ? modes[index] : QPainter::CompositionMode_SourceOver;
}

// The rows of one image over those of another of the same size and format, on all cores.
void copyRows(const QImage& from, QImage& to)
{
    const uchar* const in = from.constBits();
    uchar* const out = to.bits();
    const qsizetype inStride = from.bytesPerLine(), outStride = to.bytesPerLine();
    // Row lengths may differ in padding; the shorter one keeps reads and writes inside both
    // buffers.
    const auto rowBytes = std::size_t(std::min(inStride, outStride));
    forEachRowBand(from.height(), from.width(), [&](int first, int last) {
        for (int y = first; y < last; ++y)
            std::memcpy(out + y * outStride, in + y * inStride, rowBytes);
    });
}

} // namespace

CGContext::CGContext(QImage image, bool ownsPixels)
    : image_(std::move(image)), ownsPixels_(ownsPixels), untouched_(ownsPixels)
{}
CGContext::~CGContext() = default;

QImage& CGContext::image()
{
    untouched_ = false;
    if (sharesPixels_) {
        QImage own = newImageBuffer(image_.size(), image_.format());
        if (!own.isNull()) {
            copyRows(image_, own);
            // Resolution and colour space are not part of the copied rows, so they are carried
            // over separately.
            own.setDotsPerMeterX(image_.dotsPerMeterX());
            own.setDotsPerMeterY(image_.dotsPerMeterY());
            own.setColorSpace(image_.colorSpace());
            image_ = std::move(own);
        } // else Qt copies them when they are written
        sharesPixels_ = false;
    }
    return image_;
}

QImage CGContext::exchangePixels(QImage replacement)
{
    // The old pixels leave as they are, even a shared view, and both flags are cleared because
    // they described those pixels.
    untouched_ = false;
    sharesPixels_ = false;
    return std::exchange(image_, std::move(replacement));
}

// Shows another image's pixels without copying them, until the first writable access. It is
// refused once the bitmap may have been drawn on, while a layer is open, or when size, format or
// row length differ; the bitmap is then unchanged.
bool CGContext::sharePixels(const QImage& opaque)
{
    if (!(untouched_ || sharesPixels_) || !ownsPixels() || !layers_.empty() || opaque.size() != image_.size()
        || opaque.format() != image_.format() || opaque.bytesPerLine() != image_.bytesPerLine())
        return false;
    // A view of the pixels that keeps them alive and carries the bitmap's own resolution and colour space.
    auto owner = std::make_unique<QImage>(opaque);
    // The QImage on the heap shares the pixel data, and the cleanup function deletes it when the
    // last user of the view goes.
    QImage view(
        owner->constBits(), opaque.width(), opaque.height(), opaque.bytesPerLine(), opaque.format(),
        [](void* image) { delete static_cast<QImage*>(image); }, owner.get());
    if (view.isNull())
        return false;
    // Released only once the view exists; on the early return the unique_ptr still frees it.
    owner.release();
    view.setDotsPerMeterX(image_.dotsPerMeterX());
    view.setDotsPerMeterY(image_.dotsPerMeterY());
    view.setColorSpace(image_.colorSpace());
    image_ = std::move(view);
    // sharesPixels_ now takes over from untouched_, so another image can still replace this one
    // before anything is written.
    untouched_ = false;
    sharesPixels_ = true;
    return true;
}

// Turns y-up base space into Qt's y-down rows: at height 100, y 10 becomes 90. It reads image_
// directly, so it does not count as writing.
QTransform CGContextInternal::flip(const CGContext* c) { return QTransform(1, 0, 0, -1, 0, c->image_.height()); }

QBrush CGContextInternal::fillBrush(const CGContext* c, const QTransform& painterTransform)
{
    const GState& state = c->state_;
    if (!state.fillPattern)
        return state.fill;
    QBrush brush(state.fillPattern->cell);
    // Brush space goes through the painter's transform; undo it so the tiles stay in base space.
    brush.setTransform(state.fillPattern->cellToBase * flip(c) * painterTransform.inverted());
    return brush;
}

CGContextInternal::PainterEnd::PainterEnd(QImage* target, std::unique_ptr<QImage> layer, CGBlendMode mode,
                                          CGFloat alpha)
    : target_(target), layer_(std::move(layer)), mode_(mode), alpha_(alpha)
{}

void CGContextInternal::PainterEnd::operator()(QPainter* painter) const
{
    // The painter must finish before its layer is read and freed. The target is a plain pointer,
    // so the context has to outlive the painter.
    delete painter;
    if (layer_ && target_)
        CGBlendNonSeparable(*target_, *layer_, mode_, alpha_);
}

CGContextInternal::Painter CGContextInternal::userPainter(CGContext* c)
{
    const GState& state = c->state_;
    QImage& image = c->image();
    Painter painter;
    if (CGBlendModeIsNonSeparable(state.blendMode) && image.format() == QImage::Format_ARGB32_Premultiplied) {
        auto layer = std::make_unique<QImage>(newImageBuffer(image.size(), image.format()));
        // Fetched before the layer is moved into PainterEnd, as the two arguments below may be
        // evaluated in either order.
        QImage* device = layer.get();
        // The global alpha goes to the blend and not to the painter's opacity, or it would count
        // twice.
        painter = Painter(new QPainter(device), PainterEnd(&image, std::move(layer), state.blendMode, state.alpha));
    } else {
        painter = Painter(new QPainter(&image));
        painter->setOpacity(state.alpha);
        painter->setCompositionMode(compositionMode(state.blendMode));
    }
    if (state.clip) {
        // The clip is kept in base space, so it is set under the flip alone, before the ctm comes
        // in.
        painter->setTransform(flip(c));
        painter->setClipPath(*state.clip);
    }
    painter->setTransform(state.ctm * flip(c));
    painter->setRenderHint(QPainter::Antialiasing, state.shouldAntialias && state.allowsAntialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, state.interpolation != kCGInterpolationNone);
    return painter;
}

bool CGContextInternal::restoreState(CGContext* c)
{
    // States saved before the innermost layer began are out of reach inside it: with three saved
    // by then, a fourth can be restored but the third cannot.
    const std::size_t kept = c->layers_.empty() ? 0 : c->layers_.back().savedBefore;
    if (c->savedStates_.size() <= kept)
        return false;
    c->state_ = std::move(c->savedStates_.back());
    c->savedStates_.pop_back();
    return true;
}
