#pragma once
// The quartz units' own way into a context: its state, path and text matrix
// to write, and the painter every drawing goes through. Nothing outside
// platform/quartz includes this, so that a context changes only through the
// CGContext... procedures.

#include "platform/quartz/CGContext.h"

#include <QPainter>
#include <QPainterPath>

#include <memory>

class CGContextInternal {
public:
    using GState = CGContext::GState;

    static GState& state(CGContext* c) { return c->state_; }
    static QPainterPath& path(CGContext* c) { return c->path_; }
    static const QPainterPath& path(const CGContext* c) { return c->path_; }
    static CGAffineTransform& textMatrix(CGContext* c) { return c->textMatrix_; }
    static const CGAffineTransform& textMatrix(const CGContext* c) { return c->textMatrix_; }

    // Its own fresh pixels, all clear, drawn into outside any transparency layer.
    static bool isFresh(const CGContext* c) { return c->untouched_ && c->layers_.empty(); }

    static void saveState(CGContext* c) { c->savedStates_.push_back(c->state_); }
    // False when nothing was saved since the innermost transparency layer began.
    static bool restoreState(CGContext* c);

    static void beginLayer(CGContext* c);
    // The drawn layer, or a null image when the layer drew straight onto the
    // bitmap or none was begun; the context's own bitmap and state are back.
    static QImage endLayer(CGContext* c);

    // Ends a painter of userPainter(). Under the blend modes Qt lacks (hue,
    // saturation, colour, luminosity) the painter drew into a layer, which is
    // blended onto the bitmap when it ends.
    class PainterEnd {
    public:
        PainterEnd() = default;
        PainterEnd(QImage* target, std::unique_ptr<QImage> layer, CGBlendMode mode, CGFloat alpha);
        void operator()(QPainter* painter) const;

    private:
        QImage* target_ = nullptr;
        std::unique_ptr<QImage> layer_;
        CGBlendMode mode_ = kCGBlendModeNormal;
        CGFloat alpha_ = 1;
    };
    using Painter = std::unique_ptr<QPainter, PainterEnd>;

    // A painter set up for drawing in user space (y-up, CTM, clip, alpha, blend).
    static Painter userPainter(CGContext* c);
    // Maps y-up device space to the image's y-down pixels.
    static QTransform flip(const CGContext* c);
    // The fill colour, or the tile pattern laid in base space, for a painter whose transform is painterTransform.
    static QBrush fillBrush(const CGContext* c, const QTransform& painterTransform);
    // Fills in device space, strokes in user space so that the line width follows the CTM.
    static void paintDevicePath(CGContext* c, const QPainterPath& devicePath, CGPathDrawingMode mode);
};

namespace cgcontext {

using GState = CGContext::GState;

inline GState& state(CGContext* c) { return CGContextInternal::state(c); }
inline QPainterPath& path(CGContext* c) { return CGContextInternal::path(c); }
inline const QPainterPath& path(const CGContext* c) { return CGContextInternal::path(c); }
inline CGAffineTransform& textMatrix(CGContext* c) { return CGContextInternal::textMatrix(c); }
inline const CGAffineTransform& textMatrix(const CGContext* c) { return CGContextInternal::textMatrix(c); }

inline QRectF toQRect(CGRect r)
{
    r = CGRectStandardize(r);
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

inline CGRect toCGRect(const QRectF& r) { return CGRectMake(r.x(), r.y(), r.width(), r.height()); }

inline QPainterPath rectPath(CGRect rect)
{
    QPainterPath path;
    path.addRect(toQRect(rect));
    return path;
}

inline QPainterPath ellipsePath(CGRect rect)
{
    QPainterPath path;
    path.addEllipse(toQRect(rect));
    return path;
}

} // namespace cgcontext
