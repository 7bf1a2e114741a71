#include "platform/coreimage/CIBlur.h"

#include "platform/coreimage/CIColorSpace.h"
#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <array>

#include <cmath>
#include <cstring>

namespace {

using v4 = float __attribute__((vector_size(16)));
using v4i = int __attribute__((vector_size(16)));

v4 load(const CIPixel& p)
{
    v4 v;
    std::memcpy(&v, static_cast<const void*>(&p), sizeof v);
    return v;
}

void store(CIPixel& p, v4 v) { std::memcpy(static_cast<void*>(&p), &v, sizeof v); }

constexpr double kWidestSampled = 8;
// Three boxes of a Gaussian's variance have shorter tails than it and so make
// a step about 2.7 % wider; narrowed by this they match its step best.
constexpr double kBoxStepWidening = 1.0266;

// One box pass: weight 1 over ±r, alpha at ±(r + 1), variance σ² / 3 of the whole.
struct Box {
    int r = 0;
    float alpha = 0;
    float norm = 1;
};

Box boxOfVariance(double v)
{
    int r = std::max(0, int((std::sqrt(1 + 12 * v) - 1) / 2));
    while (r > 0 && r * (r + 1) / 3.0 > v)
        --r;
    while ((r + 1) * (r + 2) / 3.0 <= v)
        ++r;
    const double alpha = (2 * r + 1) * (r * (r + 1) / 3.0 - v) / (2 * (v - (r + 1.0) * (r + 1.0)));
    return {r, float(alpha), float(1 / (2 * r + 1 + 2 * alpha))};
}

struct Plan {
    std::vector<float> weights; // the sampled Gaussian over −n … n, or empty for box passes
    Box box;
    int reach = 0;
    float scale = 1; // of the box passes' integer sums
};

Plan planFor(double sigma)
{
    Plan plan;
    if (sigma <= kWidestSampled) {
        const int n = int(std::ceil(3 * sigma));
        double sum = 0;
        for (int k = -n; k <= n; ++k)
            sum += std::exp(-double(k * k) / (2 * sigma * sigma));
        for (int k = -n; k <= n; ++k)
            plan.weights.push_back(float(std::exp(-double(k * k) / (2 * sigma * sigma)) / sum));
        plan.reach = n;
        return plan;
    }
    const double narrowed = sigma / kBoxStepWidening;
    plan.box = boxOfVariance(narrowed * narrowed / 3);
    plan.reach = 3 * (plan.box.r + 1);
    // Sums of up to 2r + 3 values of magnitude up to 4 stay within 31 bits.
    plan.scale = float(std::exp2(std::floor(std::log2(double(1 << 28) / (2 * plan.box.r + 3)))));
    return plan;
}

v4i quantised(v4 v, float scale)
{
    const v4 limit = {4, 4, 4, 4};
    v = v < -limit ? -limit : v;
    v = v > limit ? limit : v;
    return __builtin_convertvector(v * scale, v4i);
}

// One box pass over count outputs: output i is centred on input i + r + 1 and
// goes to put(i, value).
template <typename In, typename Put>
inline void boxPass(In q, int count, const Box& b, float scale, Put put)
{
    const int width = 2 * b.r + 1;
    v4i sum = {0, 0, 0, 0};
    for (int j = 1; j <= width; ++j)
        sum += q[j];
    const float k = b.norm / scale;
    for (int i = 0; i < count; ++i) {
        const v4i high = q[i + width + 1];
        put(i, (__builtin_convertvector(sum, v4) + b.alpha * __builtin_convertvector(q[i] + high, v4)) * k);
        sum += high - q[i + 1];
    }
}

// The part [lo, hi) of a line, or of a run of rows, outside which every value is zero.
struct Span {
    int lo = 0, hi = 0;
    bool empty() const { return lo >= hi; }
};

void zero(v4i* q, int from, int to)
{
    if (from < to)
        std::fill(q + from, q + to, v4i{0, 0, 0, 0});
}

// One box pass over count outputs from count + 2r + 2 inputs q that are zero
// outside nonzero. An output whose window holds only zeros is zero; only the
// others are worked out, and the exact sums give them as a pass over the whole
// line would. Returns the outputs worked out.
template <typename Put>
Span boxPassWithin(v4i* q, int count, Span nonzero, const Box& b, float scale, Put put)
{
    const int window = 2 * b.r + 2;
    const Span out{std::max(0, nonzero.lo - window), std::min(count, nonzero.hi)};
    if (out.empty())
        return {};
    // Only the zeros next to the nonzero inputs are read.
    zero(q, out.lo, nonzero.lo);
    zero(q, nonzero.hi, out.hi + window);
    boxPass(q + out.lo, out.hi - out.lo, b, scale, [&](int i, v4 v) { put(out.lo + i, v); });
    return out;
}

// The three box passes along a line from count + 2·reach quantised inputs in q
// (overwritten), zero outside nonzero, to count outputs, put(i, value); each
// pass's outputs are quantised once for the next.
template <typename Put>
void boxLine(std::vector<v4i>& q, std::vector<v4i>& next, int count, Span nonzero, const Plan& plan, Put put)
{
    const int step = plan.box.r + 1;
    const float scale = plan.scale;
    next.resize(q.size());
    const Span first = boxPassWithin(q.data(), count + 4 * step, nonzero, plan.box, scale,
                                     [&](int i, v4 v) { next[std::size_t(i)] = quantised(v, scale); });
    const Span second = boxPassWithin(next.data(), count + 2 * step, first, plan.box, scale,
                                      [&](int i, v4 v) { q[std::size_t(i)] = quantised(v, scale); });
    const Span last = boxPassWithin(q.data(), count, second, plan.box, scale, put);
    for (int i = 0; i < last.lo; ++i)
        put(i, v4{0, 0, 0, 0});
    for (int i = last.hi; i < count; ++i)
        put(i, v4{0, 0, 0, 0});
}

// The sampled Gaussian along a line, each output summing its taps in order.
void sampledLine(const CIPixel* in, CIPixel* out, int count, const std::vector<float>& w)
{
    const int taps = int(w.size());
    for (int i = 0; i < count; ++i) {
        v4 sum = {0, 0, 0, 0};
        for (int k = 0; k < taps; ++k)
            sum = sum + load(in[i + k]) * w[std::size_t(k)];
        store(out[i], sum);
    }
}

// The rows a blur reads from a band that holds its area grown by the reach:
// row j counts from the grown area's bottom, pixel i from its left.
struct BandRows {
    const CIBitmap& band;
    int skipX, skipY;
    const CIPixel* floats(int j, int, std::vector<CIPixel>&) const { return band.row(skipY + j) + skipX; }
    Span rows(int count) const { return {0, count}; }
    Span quantised(int j, int count, float scale, v4i* q) const
    {
        const CIPixel* in = band.row(skipY + j) + skipX;
        for (int i = 0; i < count; ++i)
            q[i] = ::quantised(load(in[i]), scale);
        return {0, count};
    }
};

BandRows rowsOf(const CIBitmap& band, QRect area, const Plan& plan)
{
    return {band, area.left() - plan.reach - band.area().left(), area.top() - plan.reach - band.area().top()};
}

// The same rows read straight from an 8-bit picture (y up), transparent around
// it; the values are those its leaf image renders.
struct PictureRows {
    const QImage& picture;
    QPoint origin; // of row 0, pixel 0
    bool grey = picture.format() == QImage::Format_Grayscale8;

    // The part [first, last) of count pixels from the origin that falls inside, and the scan line of row j.
    const uchar* line(int j, int count, int& first, int& last) const
    {
        const int y = origin.y() + j;
        first = std::clamp(-origin.x(), 0, count);
        last = std::clamp(picture.width() - origin.x(), first, count);
        if (y < 0 || y >= picture.height())
            last = first;
        return first < last ? picture.constScanLine(picture.height() - 1 - y) : nullptr;
    }

    const CIPixel* floats(int j, int count, std::vector<CIPixel>& scratch) const
    {
        scratch.assign(std::size_t(count), CIPixel{});
        int first = 0, last = 0;
        if (const uchar* in = line(j, count, first, last)) {
            const int x = origin.x() + first;
            if (grey)
                CIDecodeGreyRow(in + x, scratch.data() + first, last - first);
            else
                CIDecodeRow(reinterpret_cast<const QRgb*>(in) + x, scratch.data() + first, last - first);
        }
        return scratch.data();
    }

    // The rows of count from the origin's that meet the picture.
    Span rows(int count) const
    {
        const int lo = std::clamp(-origin.y(), 0, count);
        return {lo, std::clamp(picture.height() - origin.y(), lo, count)};
    }

    // The pixels that fall inside, opaque levels by a table of their quantised
    // values, the rest as floats quantised; returns where they lie.
    Span quantised(int j, int count, float scale, v4i* q) const
    {
        thread_local std::array<int, 256> levels{};
        thread_local float levelsScale = 0;
        if (levelsScale != scale) {
            for (int level = 0; level < 256; ++level)
                levels[std::size_t(level)] = ::quantised(v4{CIDecodedLevel(level), 0, 0, 0}, scale)[0];
            levelsScale = scale;
        }
        const int one = ::quantised(v4{1, 1, 1, 1}, scale)[0];
        int first = 0, last = 0;
        const uchar* in = line(j, count, first, last);
        if (!in)
            return {};
        const int x = origin.x();
        for (int i = first; i < last; ++i) {
            if (grey) {
                const int g = levels[in[x + i]];
                q[i] = v4i{g, g, g, one};
                continue;
            }
            const QRgb word = reinterpret_cast<const QRgb*>(in)[x + i];
            if (qAlpha(word) == 255)
                q[i] = v4i{levels[qRed(word)], levels[qGreen(word)], levels[qBlue(word)], one};
            else
                q[i] = ::quantised(load(CIWorkingPixel(word)), scale);
        }
        return {first, last};
    }
};

// Blurs row j of the source (count + 2·reach inputs) by the sampled Gaussian into out.
template <typename Source>
void sampledLine(const Source& source, int j, CIPixel* out, int count, const Plan& plan)
{
    thread_local std::vector<CIPixel> scratch;
    sampledLine(source.floats(j, count + 2 * plan.reach, scratch), out, count, plan.weights);
}

// Blurs row j of the source by the box passes into count outputs, put(i, value).
template <typename Source, typename Put>
void boxLine(const Source& source, int j, int count, const Plan& plan, Put put)
{
    thread_local std::vector<v4i> q, next;
    q.resize(std::size_t(count + 2 * plan.reach));
    const Span nonzero = source.quantised(j, int(q.size()), plan.scale, q.data());
    boxLine(q, next, count, nonzero, plan, put);
}

// Rows of width pixels, row j at base + j·width.
struct Rows {
    CIPixel* base;
    int width;
    CIPixel* row(int j) const { return base + std::size_t(j) * std::size_t(width); }
};

// Columns [first, last) of count output rows from count + 2·reach input rows.
void sampledColumns(Rows in, Rows out, int count, int first, int last, const std::vector<float>& w)
{
    const int taps = int(w.size());
    for (int i = 0; i < count; ++i) {
        CIPixel* o = out.row(i);
        for (int x = first; x < last; ++x)
            o[x] = {};
        for (int k = 0; k < taps; ++k) {
            const CIPixel* src = in.row(i + k);
            for (int x = first; x < last; ++x)
                store(o[x], load(o[x]) + load(src[x]) * w[std::size_t(k)]);
        }
    }
}

// Columns are blurred in chunks of this many.
constexpr int kChunk = 64;
constexpr std::array<v4i, kChunk> kZeroRow{};

// Rows of quantised values: those in nonzero stride apart from base (the first
// of them), every other row zero.
struct SparseRows {
    const v4i* base;
    std::size_t stride;
    Span nonzero;
    const v4i* operator[](int j) const
    {
        return j >= nonzero.lo && j < nonzero.hi ? base + std::size_t(j - nonzero.lo) * stride : kZeroRow.data();
    }
};

// One box pass down columns [0, columns) of count output rows. As along a line,
// only the outputs whose window meets a nonzero row are worked out, and returned.
// The running sums live in sums.
template <typename Put>
Span boxColumns(SparseRows in, int count, int columns, const Box& b, float scale, v4i* sums, Put put)
{
    const int width = 2 * b.r + 1;
    const Span out{std::max(0, in.nonzero.lo - (width + 1)), std::min(count, in.nonzero.hi)};
    if (out.empty())
        return {};
    const auto cols = std::size_t(columns);
    for (std::size_t x = 0; x < cols; ++x)
        sums[x] = v4i{0, 0, 0, 0};
    for (int j = std::max(out.lo + 1, in.nonzero.lo); j <= std::min(out.lo + width, in.nonzero.hi - 1); ++j)
        for (std::size_t x = 0; x < cols; ++x)
            sums[x] += in[j][x];
    const float k = b.norm / scale;
    for (int i = out.lo; i < out.hi; ++i) {
        const v4i *low = in[i], *next = in[i + 1], *high = in[i + width + 1];
        for (std::size_t x = 0; x < cols; ++x) {
            put(i, x,
                (__builtin_convertvector(sums[x], v4) + b.alpha * __builtin_convertvector(low[x] + high[x], v4)) * k);
            sums[x] += high[x] - next[x];
        }
    }
    return out;
}

// Blurs down the columns of count + 2·reach input rows of width pixels into
// count output rows. Narrow chunks of columns, each a task with its own passes
// in buffers of its width, so the passes stay in cache and every core has chunks
// to take. The box passes read the rows quantised, those outside nonzeroRows zero.
void blurColumns(const CIPixel* floats, const v4i* quantisedRows, Span nonzeroRows, int width, Rows out, int count,
                 const Plan& plan)
{
    const int chunks = (width + kChunk - 1) / kChunk;
    const int passRows = count + 2 * plan.reach;
    const int step = plan.box.r + 1;
    const float scale = plan.scale;
    const auto stride = std::size_t(width);
    forEachPixelTask(std::size_t(chunks), [&](std::size_t chunk) {
        const int first = int(chunk) * kChunk, last = std::min(width, first + kChunk);
        if (!plan.weights.empty()) {
            sampledColumns(Rows{const_cast<CIPixel*>(floats), width}, out, count, first, last, plan.weights);
            return;
        }
        const int w = last - first;
        const auto cols = std::size_t(w);
        thread_local std::vector<v4i> a, b, sums;
        // Grown only: the last, narrower chunk would otherwise refill them for the next.
        for (std::vector<v4i>* buffer : {&a, &b})
            if (buffer->size() < std::size_t(passRows) * cols)
                buffer->resize(std::size_t(passRows) * cols);
        sums.resize(cols);
        const SparseRows across{nonzeroRows.empty() ? nullptr : quantisedRows + first, stride, nonzeroRows};
        const Span down1 =
            boxColumns(across, count + 4 * step, w, plan.box, scale, sums.data(),
                       [&](int i, std::size_t x, v4 v) { a[std::size_t(i) * cols + x] = quantised(v, scale); });
        const Span down2 = boxColumns(
            SparseRows{a.data() + std::size_t(down1.lo) * cols, cols, down1}, count + 2 * step, w, plan.box, scale,
            sums.data(), [&](int i, std::size_t x, v4 v) { b[std::size_t(i) * cols + x] = quantised(v, scale); });
        const Span down3 =
            boxColumns(SparseRows{b.data() + std::size_t(down2.lo) * cols, cols, down2}, count, w, plan.box, scale,
                       sums.data(), [&](int i, std::size_t x, v4 v) { store(out.row(i)[std::size_t(first) + x], v); });
        for (int i = 0; i < count; ++i)
            if (i < down3.lo || i >= down3.hi)
                std::fill(out.row(i) + first, out.row(i) + last, CIPixel{});
    });
}

// The blur of the source's pixels over area; the coverage is left to the caller.
template <typename Source>
CIBitmap blurredPixels(const Source& source, QRect area, const Plan& plan)
{
    const int reach = plan.reach;
    const int rows = area.height() + 2 * reach, width = area.width();
    CIBitmap out = CIBitmap::unfilled(area);
    if (!plan.weights.empty()) {
        CIBitmap across = CIBitmap::unfilled(QRect(area.left(), area.top() - reach, width, rows));
        forEachRowBand(rows, width + 2 * reach, [&](int first, int last) {
            for (int j = first; j < last; ++j)
                sampledLine(source, j, across.row(j), width, plan);
        });
        blurColumns(across.row(0), nullptr, {}, width, Rows{out.row(0), width}, area.height(), plan);
        return out;
    }
    // The rows blurred across are kept quantised for the passes down; rows
    // beyond the source's come out zero and are neither worked out nor kept.
    const Span nonzero = source.rows(rows);
    std::vector<v4i, CIBandAllocator<v4i>> across(
        std::size_t(std::max(0, nonzero.hi - nonzero.lo)) * std::size_t(width), CIBandAllocator<v4i>(false));
    forEachRowBand(nonzero.hi - nonzero.lo, width + 2 * reach, [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            v4i* to = across.data() + std::size_t(j) * std::size_t(width);
            boxLine(source, nonzero.lo + j, width, plan, [&](int i, v4 v) { to[i] = quantised(v, plan.scale); });
        }
    });
    blurColumns(nullptr, across.data(), nonzero, width, Rows{out.row(0), width}, area.height(), plan);
    return out;
}

// The blur of the indicator of [lo, hi] over the reach of the outputs first … first + count − 1.
std::vector<float> blurredIndicator(int first, int count, int lo, int hi, const Plan& plan)
{
    CIBitmap line(QRect(first - plan.reach, 0, count + 2 * plan.reach, 1));
    for (int i = 0; i < line.width(); ++i) {
        const int at = first - plan.reach + i;
        line.row(0)[i].a = at >= lo && at <= hi ? 1 : 0;
    }
    std::vector<float> values(static_cast<std::size_t>(count));
    const BandRows source{line, 0, 0};
    if (!plan.weights.empty()) {
        std::vector<CIPixel> out(values.size());
        sampledLine(source, 0, out.data(), count, plan);
        for (int i = 0; i < count; ++i)
            values[std::size_t(i)] = out[std::size_t(i)].a;
    } else {
        boxLine(source, 0, count, plan, [&](int i, v4 v) { values[std::size_t(i)] = v[3]; });
    }
    return values;
}

// The coverage of 1 inside rect and 0 outside it, blurred, as out's coverage.
void blurRectCoverage(QRect rect, CIBitmap& out, const Plan& plan)
{
    const QRect area = out.area();
    std::vector<float>& plane = out.coveragePlane();
    const std::vector<float> across = blurredIndicator(area.left(), area.width(), rect.left(), rect.right(), plan);
    const std::vector<float> down = blurredIndicator(area.top(), area.height(), rect.top(), rect.bottom(), plan);
    for (int j = 0; j < area.height(); ++j)
        for (int i = 0; i < area.width(); ++i)
            plane[std::size_t(j) * std::size_t(area.width()) + std::size_t(i)] =
                across[std::size_t(i)] * down[std::size_t(j)];
}

void blurCoverage(const CIBitmap& band, CIBitmap& out, const Plan& plan)
{
    const QRect area = out.area();
    if (band.coversWhole())
        return;
    if (const auto rect = band.coveredRect()) {
        blurRectCoverage(*rect, out, plan);
        return;
    }
    std::vector<float>& plane = out.coveragePlane();
    CIBitmap coverage(band.area());
    for (int j = 0; j < band.height(); ++j)
        for (int i = 0; i < band.width(); ++i)
            coverage.row(j)[i].a = band.coverage(band.area().left() + i, band.area().top() + j);
    const CIBitmap blurred = blurredPixels(rowsOf(coverage, area, plan), area, plan);
    for (int j = 0; j < area.height(); ++j)
        for (int i = 0; i < area.width(); ++i)
            plane[std::size_t(j) * std::size_t(area.width()) + std::size_t(i)] = blurred.row(j)[i].a;
}

CIBitmap blurredPicture(const QImage& picture, QRect area, const Plan& plan)
{
    return blurredPixels(PictureRows{picture, area.topLeft() - QPoint(plan.reach, plan.reach)}, area, plan);
}

CIBitmap unblurred(const CIBitmap& band, QRect area)
{
    CIBitmap out(area);
    for (int j = 0; j < area.height(); ++j)
        for (int i = 0; i < area.width(); ++i)
            out.row(j)[i] = band.at(area.left() + i, area.top() + j);
    out.copyCoverage(band);
    return out;
}

} // namespace

int CIBlurReach(double sigma) { return sigma > 0 ? planFor(sigma).reach : 0; }

CIBitmap CIBlurred(const CIBitmap& band, QRect area, double sigma)
{
    if (!(sigma > 0))
        return unblurred(band, area);
    const Plan plan = planFor(sigma);
    CIBitmap out = blurredPixels(rowsOf(band, area, plan), area, plan);
    blurCoverage(band, out, plan);
    return out;
}

CIBitmap CIBlurredPicture(const QImage& picture, QRect area, double sigma)
{
    const Plan plan = planFor(sigma);
    CIBitmap out = blurredPicture(picture, area, plan);
    const QRect whole(0, 0, picture.width(), picture.height());
    if (!whole.contains(area.adjusted(-plan.reach, -plan.reach, plan.reach, plan.reach)))
        blurRectCoverage(whole, out, plan);
    return out;
}

CIBitmap CIBlurredPicturePixels(const QImage& picture, QRect area, double sigma)
{
    return blurredPicture(picture, area, planFor(sigma));
}

CIBitmap CIBlurredWithin(const CIBitmap& band, QRect area, double sigma)
{
    if (!(sigma > 0))
        return unblurred(band, area);
    CIBitmap blurred = CIBlurred(band, area, sigma);
    if (!blurred.coversWhole()) {
        std::vector<float> scratch;
        for (int j = 0; j < area.height(); ++j) {
            const float* coverage = blurred.coverageRow(j, scratch);
            CIPixel* row = blurred.row(j);
            for (int i = 0; i < area.width(); ++i)
                row[i] = coverage[i] > 0 ? row[i] * (1 / coverage[i]) : CIPixel{};
        }
    }
    blurred.copyCoverage(band);
    return blurred;
}
