#include "platform/quartz/CGContextInternal.h"
#include "platform/quartz/ImageBuffer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The platform's default shadow colour: black at one third alpha.
constexpr int kShadowAlphaDivisor = 3;

// One pass of a box of the radius along rows (step 1) or columns (step width).
void boxPass(std::vector<int>& values, int width, int height, int radius, bool alongRows)
{
    const std::vector<int> source = values;
    const int length = alongRows ? width : height, lines = alongRows ? height : width;
    const int step = alongRows ? 1 : width, lineStep = alongRows ? width : 1;
    for (int line = 0; line < lines; ++line) {
        const int base = line * lineStep;
        for (int i = 0; i < length; ++i) {
            int sum = 0;
            for (int k = std::max(0, i - radius); k <= std::min(length - 1, i + radius); ++k)
                sum += source[base + k * step];
            values[base + i * step] = sum / (2 * radius + 1);
        }
    }
}

// The layer's coverage as a black shadow, blurred by three box passes.
QImage shadowOf(const QImage& layer, CGFloat blur)
{
    const int width = layer.width(), height = layer.height();
    std::vector<int> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[static_cast<std::size_t>(y) * width + x] = qAlpha(row[x]) / kShadowAlphaDivisor;
    }
    const int radius = static_cast<int>(std::lround(blur / 3));
    for (int pass = 0; radius > 0 && pass < 3; ++pass) {
        boxPass(alpha, width, height, radius, true);
        boxPass(alpha, width, height, radius, false);
    }
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgba(0, 0, 0, alpha[static_cast<std::size_t>(y) * width + x]);
    }
    return shadow;
}

// The image laid 1:1 over the bitmap, moved by (dx, dy) in device space, in the context's clip, alpha and blend mode.
void layOver(CGContext* c, const QImage& image, CGFloat dx, CGFloat dy)
{
    CGContextSaveGState(c);
    cgcontext::state(c).ctm = QTransform();
    CGContextDrawImage(c, CGRectMake(dx, dy, image.width(), image.height()), CGImageCreateWithQImage(image));
    CGContextRestoreGState(c);
}

} // namespace

void CGContextInternal::beginLayer(CGContext* c)
{
    CGContext::Layer layer{QImage(), c->state_, c->savedStates_.size()};
    c->image(); // shared pixels become the bitmap's own: the layer is laid on them
    if (c->image_.format() == QImage::Format_ARGB32_Premultiplied)
        layer.backdrop = newImageBuffer(c->image_.size(), QImage::Format_ARGB32_Premultiplied);
    if (!layer.backdrop.isNull()) {
        std::swap(layer.backdrop, c->image_);
        c->state_.alpha = 1;
        c->state_.blendMode = kCGBlendModeNormal;
        c->state_.clip.reset();
        c->state_.shadow.reset();
    }
    c->layers_.push_back(std::move(layer));
}

QImage CGContextInternal::endLayer(CGContext* c)
{
    if (c->layers_.empty())
        return QImage();
    CGContext::Layer layer = std::move(c->layers_.back());
    c->layers_.pop_back();
    // States saved inside the layer and not restored end with it.
    c->savedStates_.erase(c->savedStates_.begin() + std::ptrdiff_t(layer.savedBefore), c->savedStates_.end());
    c->state_ = std::move(layer.state);
    if (layer.backdrop.isNull())
        return QImage();
    return std::exchange(c->image_, std::move(layer.backdrop));
}

void CGContextBeginTransparencyLayer(CGContext* c)
{
    if (c)
        CGContextInternal::beginLayer(c);
}

void CGContextEndTransparencyLayer(CGContext* c)
{
    if (!c)
        return;
    const QImage drawn = CGContextInternal::endLayer(c);
    if (drawn.isNull())
        return;
    if (const auto& shadow = c->gstate().shadow)
        layOver(c, shadowOf(drawn, shadow->blur), shadow->offset.width, shadow->offset.height);
    layOver(c, drawn, 0, 0);
}
