/*
 * Draws a picture together with its soft shadow. The paint callback runs on an offscreen layer as
 * large as the context's bitmap, shadowOf turns the layer's alpha into a blurred black image, and
 * layOver puts first the shadow and then the drawing on the context. The context's own alpha,
 * blend mode and clip take effect in layOver, not while painting the layer.
 */
#include "toolkit/CGglue_shadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Integer division: an opaque pixel gives 255 / 3 = 85, and alpha 1 or 2 gives no shadow.
constexpr int kShadowAlphaDivisor = 3;

// One pass of a box of the radius along rows (step 1) or columns (step width).
void boxPass(std::vector<int>& values, int width, int height, int radius, bool alongRows)
{
    // The sums must read unblurred neighbours, and values is overwritten as the loop goes, hence
    // the copy.
    const std::vector<int> source = values;
    const int length = alongRows ? width : height, lines = alongRows ? height : width;
    const int step = alongRows ? 1 : width, lineStep = alongRows ? width : 1;
    for (int line = 0; line < lines; ++line) {
        const int base = line * lineStep;
        for (int i = 0; i < length; ++i) {
            int sum = 0;
            // The window is cut at the ends of the line but the divisor is not, so pixels beyond
            // the edge count as transparent. With radius 1, the end of a row of 85s becomes 170 /
            // 3 = 56.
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
    // A blur of 4 gives radius 1; below 1.5 the radius is 0 and the shadow keeps hard edges.
    const int radius = static_cast<int>(std::lround(blur / 3));
    for (int pass = 0; radius > 0 && pass < 3; ++pass) {
        boxPass(alpha, width, height, radius, true);
        boxPass(alpha, width, height, radius, false);
    }
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        // Black has zero colour components at any alpha, so these values are already
        // premultiplied.
        for (int x = 0; x < width; ++x)
            row[x] = qRgba(0, 0, 0, alpha[static_cast<std::size_t>(y) * width + x]);
    }
    return shadow;
}

// The image laid 1:1 over the bitmap, moved by (dx, dy), in the context's clip, alpha and blend mode.
void layOver(CGContext* context, const QImage& image, CGFloat dx, CGFloat dy)
{
    CGContextSaveGState(context);
    // With the identity transform the offset and size count in bitmap pixels; the restore brings
    // the caller's transform back.
    context->gstate().ctm = QTransform();
    CGContextDrawImage(context, CGRectMake(dx, dy, image.width(), image.height()), CGImageCreateWithQImage(image));
    CGContextRestoreGState(context);
}

} // namespace

void CGGLUE_PAINTWITHSHADOW(CGContext* context, CGFloat dx, CGFloat dy, CGFloat blur,
                            const std::function<void(CGContext*)>& paint)
{
    if (!context)
        return;
    CGContextRef layer = CGBitmapContextCreate(nullptr, CGBitmapContextGetWidth(context),
                                               CGBitmapContextGetHeight(context), 8, 0,
                                               CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    // The drawing still appears in this case, straight on the context and without a shadow.
    if (!layer || context->image().format() != QImage::Format_ARGB32_Premultiplied) {
        paint(context);
        return;
    }
    // The layer takes over colours, transform and the rest, then drops what layOver applies later.
    // An alpha of 0.5 left in place would count twice and give 0.25.
    layer->gstate() = context->gstate();
    layer->gstate().alpha = 1;
    layer->gstate().blendMode = kCGBlendModeNormal;
    layer->gstate().clip.reset();
    paint(layer);
    const QImage& drawn = *CGBitmapContextGetQImage(layer);
    layOver(context, shadowOf(drawn, blur), dx, dy);
    layOver(context, drawn, 0, 0);
}
