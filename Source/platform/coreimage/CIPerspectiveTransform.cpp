// The picture as seen from elsewhere: the projective map that takes the
// input's extent onto the quadrilateral of the four corners, sampled back
// through its inverse. Outside the quadrilateral the output has nothing.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <array>

namespace {

// Corners in the unit square's order: (0, 0), (1, 0), (1, 1), (0, 1).
using Quad = std::array<CGPoint, 4>;
using Matrix = std::array<std::array<double, 3>, 3>;

// Corners closer than this are moved apart along their edge, so that a side
// shrunk to a point gives the triangle it describes instead of a singular map.
constexpr double kApart = 1e-3;

// The direction of each edge of the unit square, from corner i to corner i + 1.
constexpr std::array<CGPoint, 4> kEdgeDirections{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

Quad separated(Quad q)
{
    for (std::size_t i = 0; i < q.size(); ++i) {
        CGPoint &from = q[i], &to = q[(i + 1) % q.size()];
        if (CILength({to.x - from.x, to.y - from.y}) >= kApart)
            continue;
        const CGPoint d = kEdgeDirections[i];
        from = {from.x - d.x * kApart / 2, from.y - d.y * kApart / 2};
        to = {to.x + d.x * kApart / 2, to.y + d.y * kApart / 2};
    }
    return q;
}

// The map of the unit square onto q, rows (a b c; d e f; g h 1).
Matrix squareToQuad(const Quad& q)
{
    const double sx = q[0].x - q[1].x + q[2].x - q[3].x, sy = q[0].y - q[1].y + q[2].y - q[3].y;
    double g = 0, h = 0;
    if (sx != 0 || sy != 0) {
        const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x;
        const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y;
        const double den = dx1 * dy2 - dx2 * dy1;
        if (den != 0) {
            g = (sx * dy2 - dx2 * sy) / den;
            h = (dx1 * sy - sx * dy1) / den;
        }
    }
    return {{{q[1].x - q[0].x + g * q[1].x, q[3].x - q[0].x + h * q[3].x, q[0].x},
             {q[1].y - q[0].y + g * q[1].y, q[3].y - q[0].y + h * q[3].y, q[0].y},
             {g, h, 1}}};
}

// The adjugate: the inverse up to a factor, which the projective division cancels.
Matrix adjugate(const Matrix& m)
{
    const auto c = [&m](int r0, int r1, int c0, int c1) {
        return m[std::size_t(r0)][std::size_t(c0)] * m[std::size_t(r1)][std::size_t(c1)]
               - m[std::size_t(r0)][std::size_t(c1)] * m[std::size_t(r1)][std::size_t(c0)];
    };
    return {{{c(1, 2, 1, 2), -c(0, 2, 1, 2), c(0, 1, 1, 2)},
             {-c(1, 2, 0, 2), c(0, 2, 0, 2), -c(0, 1, 0, 2)},
             {c(1, 2, 0, 1), -c(0, 2, 0, 1), c(0, 1, 0, 1)}}};
}

CGPoint corner(const CIFilterInputs& in, const char* key) { return {in.vector(key).x, in.vector(key).y}; }

// Where an output point comes from in the source picture, through the inverse map.
class SourceMap {
public:
    SourceMap(const Quad& quad, CGRect source)
        : forward_(squareToQuad(quad)), inverse_(adjugate(forward_)), source_(source)
    {}

    // False where the map sends the point through infinity (a quadrilateral
    // that is not convex) or outside the source.
    bool operator()(CGPoint p, CGPoint& q) const
    {
        const auto row = [&p](const std::array<double, 3>& r) { return r[0] * p.x + r[1] * p.y + r[2]; };
        const double w = row(inverse_[2]);
        const double u = row(inverse_[0]) / w, v = row(inverse_[1]) / w;
        q = at(u, v);
        return u >= 0 && u <= 1 && v >= 0 && v <= 1 && forward_[2][0] * u + forward_[2][1] * v + 1 > 0;
    }

    CGPoint at(double u, double v) const
    {
        return {source_.origin.x + u * source_.size.width, source_.origin.y + v * source_.size.height};
    }
    const Matrix& forward() const { return forward_; }
    const Matrix& inverse() const { return inverse_; }

private:
    Matrix forward_, inverse_;
    CGRect source_;
};

// Four points of each output pixel decide how much of it the quadrilateral
// covers (measured where the output is, not in the source, which the map may
// squeeze to a sliver); the colour is the source's at the pixel's centre, or
// at a covered point when the centre is not, read within the picture.
constexpr std::array<CGPoint, 4> kCoverageOffsets{{{-0.25, -0.25}, {0.25, -0.25}, {-0.25, 0.25}, {0.25, 0.25}}};

// Bilinear reads of the source at points held within the picture. The taps
// then lie inside it (a tap beyond its last row or column has no weight), so a
// picture's 8-bit rows are read straight; the values are the sampler's.
class PictureReader {
public:
    explicit PictureReader(const CIImage& input) : sampler_(input.sampler()), device_(input.devicePixels()) {}

    CIPixel operator()(CGPoint from) const
    {
        const QRect& a = sampler_.area();
        const double x = std::clamp(from.x, a.left() + 0.5, a.right() + 0.5);
        const double y = std::clamp(from.y, a.top() + 0.5, a.bottom() + 0.5);
        if (!device_)
            return sampler_.sample(x, y);
        const CIBilinearTaps taps(x, y);
        const int next = taps.x0 < a.right() ? 1 : 0;
        const int line = device_->height() - 1 - taps.y0;
        const uchar* low = bits_ + std::ptrdiff_t(line) * stride_;
        const uchar* high = bits_ + std::ptrdiff_t(std::max(line - 1, 0)) * stride_;
        const CIPixel p00 = pixel(low, taps.x0), p10 = pixel(low, taps.x0 + next);
        const CIPixel p01 = pixel(high, taps.x0), p11 = pixel(high, taps.x0 + next);
        return taps.mix(
            [&](int i, int j) { return j == taps.y0 ? (i == taps.x0 ? p00 : p10) : (i == taps.x0 ? p01 : p11); });
    }

private:
    CIPixel pixel(const uchar* line, int x) const
    {
        if (grey_)
            return opaque(line[x], line[x], line[x]);
        const QRgb word = reinterpret_cast<const QRgb*>(line)[x];
        return qAlpha(word) == 255 ? opaque(qRed(word), qGreen(word), qBlue(word)) : CIWorkingPixel(word);
    }
    CIPixel opaque(int r, int g, int b) const
    {
        return {levels_[std::size_t(r)], levels_[std::size_t(g)], levels_[std::size_t(b)], 1};
    }

    // The working values of the 8-bit levels, looked up without a call per tap.
    static const std::array<float, 256>& levels()
    {
        static const std::array<float, 256> table = [] {
            std::array<float, 256> t{};
            for (int i = 0; i < 256; ++i)
                t[std::size_t(i)] = CIDecodedLevel(i);
            return t;
        }();
        return table;
    }

    const CISampler& sampler_;
    const QImage* device_;
    bool grey_ = device_ && device_->format() == QImage::Format_Grayscale8;
    const uchar* bits_ = device_ ? device_->constBits() : nullptr;
    std::ptrdiff_t stride_ = device_ ? device_->bytesPerLine() : 0;
    const std::array<float, 256>& levels_ = levels();
};

CIPixel projectedPixel(const SourceMap& map, const PictureReader& source, CGPoint centre, float& covered)
{
    CGPoint q{}, from{};
    int inside = 0;
    for (const CGPoint& d : kCoverageOffsets)
        if (map({centre.x + d.x, centre.y + d.y}, q)) {
            from = q;
            ++inside;
        }
    covered = float(inside) / float(kCoverageOffsets.size());
    if (inside == 0)
        return {};
    if (map(centre, q))
        from = q;
    return source(from);
}

// Along a row the map's homogeneous terms (U, V, W) are linear in x, and the
// quadrilateral covers one interval of it (its part on the near side of
// infinity is convex). Pixels well inside that interval are wholly covered and
// coloured from their centre, pixels well outside have nothing: only the few
// near an edge need the four-point measure. "Well" is a margin far above the
// rounding of either way of computing, so every pixel comes out as the
// four-point measure gives it.
class RowSpans {
public:
    explicit RowSpans(const SourceMap& map) : map_(map)
    {
        const Matrix& f = map.forward();
        det_ = f[0][0] * (f[1][1] * f[2][2] - f[1][2] * f[2][1]) - f[0][1] * (f[1][0] * f[2][2] - f[1][2] * f[2][0])
               + f[0][2] * (f[1][0] * f[2][1] - f[1][1] * f[2][0]);
        // The projective divisor g u + h v + 1 equals det / W; its sign is read
        // reliably where it stands well above its own rounding.
        divisorScale_ = 1 + std::abs(f[2][0]) + std::abs(f[2][1]);
    }

    // Columns [fullFrom, fullTo) are wholly covered; outside [touchedFrom, touchedTo) nothing is.
    struct Spans {
        int fullFrom, fullTo, touchedFrom, touchedTo;
    };

    Spans of(int y, int left, int right) const
    {
        Spans s{0, 0, left, right};
        if (det_ == 0 || !std::isfinite(det_))
            return s;
        const double sign = det_ > 0 ? 1 : -1;
        Interval full, touched{+kFar, -kFar};
        for (const double offset : {0.25, 0.75}) {
            Interval in, maybe;
            if (!clip(y + offset, left, right, sign, in, maybe))
                return s;
            // A pixel is wholly covered when both its points on this line are
            // inside, touched when either may be.
            full = full & Interval{in.lo - 0.25, in.hi - 0.75};
            touched = touched | Interval{maybe.lo - 0.75, maybe.hi - 0.25};
        }
        const auto column = [left, right](double x, bool up) {
            return int(std::clamp(up ? std::ceil(x) : std::floor(x) + 1, double(left), double(right)));
        };
        s.touchedFrom = column(touched.lo, true);
        s.touchedTo = std::max(s.touchedFrom, column(touched.hi, false));
        s.fullFrom = std::clamp(column(full.lo, true), s.touchedFrom, s.touchedTo);
        s.fullTo = std::clamp(column(full.hi, false), s.fullFrom, s.touchedTo);
        return s;
    }

private:
    static constexpr double kFar = 1e9;
    // Far above the few roundings of a dot product of three terms.
    static constexpr double kRelativeMargin = 1e-10;

    struct Interval {
        double lo = -kFar, hi = kFar;
        Interval operator&(Interval o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }
        Interval operator|(Interval o) const { return {std::min(lo, o.lo), std::max(hi, o.hi)}; }
    };

    // A term along a line, slope x + offset, with the size of what it sums (its rounding's scale).
    struct Linear {
        double slope, offset, size;
        Linear operator-(const Linear& o) const { return {slope - o.slope, offset - o.offset, size + o.size}; }
    };

    // Where on the line y the five conditions (s U, s (W − U), s V, s (W − V)
    // and s W, each positive) surely hold, and outside where one surely fails.
    // False when the line cannot be decided this way.
    bool clip(double y, int left, int right, double sign, Interval& in, Interval& maybe) const
    {
        const Matrix& m = map_.inverse();
        const double xFar = std::max(std::abs(double(left)), std::abs(double(right)));
        const auto along = [&](std::size_t r) {
            const double a = m[r][0], b = m[r][1] * y, c = m[r][2];
            return Linear{a, b + c, std::abs(a) * xFar + std::abs(b) + std::abs(c)};
        };
        const Linear u = along(0), v = along(1), w = along(2);
        const double wLargest = std::max(std::abs(w.slope * left + w.offset), std::abs(w.slope * right + w.offset));
        if (!(std::abs(det_) > wLargest * kRelativeMargin * divisorScale_))
            return false;
        for (const Linear& f : {u, w - u, v, w - v, w})
            if (!narrow(f, sign, in, maybe))
                return false;
        return true;
    }

    static bool narrow(const Linear& f, double sign, Interval& in, Interval& maybe)
    {
        if (!std::isfinite(f.size))
            return false;
        const double slope = sign * f.slope, offset = sign * f.offset, margin = kRelativeMargin * f.size;
        if (slope == 0) {
            if (offset < margin)
                in = {kFar, -kFar};
            if (offset <= -margin)
                maybe = {kFar, -kFar};
            return true;
        }
        const double sure = (margin - offset) / slope, possible = (-margin - offset) / slope;
        if (slope > 0) {
            in.lo = std::max(in.lo, sure);
            maybe.lo = std::max(maybe.lo, possible);
        } else {
            in.hi = std::min(in.hi, sure);
            maybe.hi = std::min(maybe.hi, possible);
        }
        return true;
    }

    const SourceMap& map_;
    double det_ = 0, divisorScale_ = 1;
};

void projectRow(const SourceMap& map, const RowSpans& spans, const PictureReader& source, const QRect& area, int j,
                CIPixel* out, float* coverage)
{
    const int y = area.y() + j, left = area.left(), right = area.right() + 1;
    const RowSpans::Spans s = spans.of(y, left, right);
    const auto edge = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            out[x - left] = projectedPixel(map, source, {x + 0.5, y + 0.5}, coverage[x - left]);
    };
    std::fill(out, out + (s.touchedFrom - left), CIPixel{});
    std::fill(coverage, coverage + (s.touchedFrom - left), 0.0f);
    edge(s.touchedFrom, s.fullFrom);
    const Matrix& m = map.inverse();
    const double yc = y + 0.5;
    const double u0 = m[0][1] * yc + m[0][2], v0 = m[1][1] * yc + m[1][2], w0 = m[2][1] * yc + m[2][2];
    for (int x = s.fullFrom; x < s.fullTo; ++x) {
        const double xc = x + 0.5, w = m[2][0] * xc + w0;
        out[x - left] = source(map.at((m[0][0] * xc + u0) / w, (m[1][0] * xc + v0) / w));
        coverage[x - left] = 1;
    }
    edge(s.fullTo, s.touchedTo);
    std::fill(out + (s.touchedTo - left), out + (right - left), CIPixel{});
    std::fill(coverage + (s.touchedTo - left), coverage + (right - left), 0.0f);
}

CIImageRef perspective(const CIFilterInputs& in)
{
    const Quad quad = separated({corner(in, "inputBottomLeft"), corner(in, "inputBottomRight"),
                                 corner(in, "inputTopRight"), corner(in, "inputTopLeft")});
    for (const CGPoint& p : quad)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return nullptr;
    const CIImageRef input = in.image("inputImage");
    if (input->pixelExtent().isEmpty())
        return nullptr;
    const SourceMap map(quad, input->extent());
    return std::make_shared<CIImage>(CIRectInfinite(), [input, map](QRect area) {
        const PictureReader source(*input);
        const RowSpans spans(map);
        CIBitmap out(area);
        float* coverage = out.coveragePlane().data();
        forEachRowBand(area.height(), area.width(), [&](int first, int last) {
            for (int j = first; j < last; ++j)
                projectRow(map, spans, source, area, j, out.row(j),
                           coverage + std::size_t(j) * std::size_t(area.width()));
        });
        return out;
    });
}

} // namespace

void CIRegisterPerspectiveTransform(CIFilterTable& table)
{
    table["CIPerspectiveTransform"] = {{{"inputTopLeft", CIVectorValue(118, 484)},
                                        {"inputTopRight", CIVectorValue(646, 507)},
                                        {"inputBottomRight", CIVectorValue(548, 140)},
                                        {"inputBottomLeft", CIVectorValue(155, 153)}},
                                       perspective};
}
