#include "platform/quartz/CGBlendModes.h"
#include "platform/quartz/CGContextInternal.h"
#include "platform/quartz/ImageBuffer.h"

#include <array>
#include <utility>

namespace {

QPainter::CompositionMode compositionMode(CGBlendMode mode)
{
    // The four non-separable modes (hue, saturation, colour, luminosity) have no
    // Qt counterpart: they paint normally into a layer that CGBlendModes blends.
    static constexpr std::array<QPainter::CompositionMode, 28> modes{
        QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Multiply,
        QPainter::CompositionMode_Screen, QPainter::CompositionMode_Overlay,
        QPainter::CompositionMode_Darken, QPainter::CompositionMode_Lighten,
        QPainter::CompositionMode_ColorDodge, QPainter::CompositionMode_ColorBurn,
        QPainter::CompositionMode_SoftLight, QPainter::CompositionMode_HardLight,
        QPainter::CompositionMode_Difference, QPainter::CompositionMode_Exclusion,
        QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_SourceOver,
        QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_SourceOver,
        QPainter::CompositionMode_Clear, QPainter::CompositionMode_Source,
        QPainter::CompositionMode_SourceIn, QPainter::CompositionMode_SourceOut,
        QPainter::CompositionMode_SourceAtop, QPainter::CompositionMode_DestinationOver,
        QPainter::CompositionMode_DestinationIn, QPainter::CompositionMode_DestinationOut,
        QPainter::CompositionMode_DestinationAtop, QPainter::CompositionMode_Xor,
        QPainter::CompositionMode_Multiply, QPainter::CompositionMode_Plus};
    const auto index = static_cast<std::size_t>(mode);
    return index < modes.size() ? modes[index] : QPainter::CompositionMode_SourceOver;
}

} // namespace

CGContext::CGContext(QImage image, bool ownsPixels) : image_(std::move(image)), ownsPixels_(ownsPixels) {}
CGContext::~CGContext() = default;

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
{
}

void CGContextInternal::PainterEnd::operator()(QPainter* painter) const
{
    delete painter;
    if (layer_ && target_)
        CGBlendNonSeparable(*target_, *layer_, mode_, alpha_);
}

CGContextInternal::Painter CGContextInternal::userPainter(CGContext* c)
{
    const GState& state = c->state_;
    QImage& image = c->image_;
    Painter painter;
    if (CGBlendModeIsNonSeparable(state.blendMode) && image.format() == QImage::Format_ARGB32_Premultiplied) {
        auto layer = std::make_unique<QImage>(newImageBuffer(image.size(), image.format()));
        QImage* device = layer.get();
        painter = Painter(new QPainter(device), PainterEnd(&image, std::move(layer), state.blendMode, state.alpha));
    } else {
        painter = Painter(new QPainter(&image));
        painter->setOpacity(state.alpha);
        painter->setCompositionMode(compositionMode(state.blendMode));
    }
    if (state.clip) {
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
    const std::size_t kept = c->layers_.empty() ? 0 : c->layers_.back().savedBefore;
    if (c->savedStates_.size() <= kept)
        return false;
    c->state_ = std::move(c->savedStates_.back());
    c->savedStates_.pop_back();
    return true;
}
