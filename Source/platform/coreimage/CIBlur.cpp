#include "platform/coreimage/CIBlur.h"

#include "platform/quartz/PixelRows.h"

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

// One box pass along a line of count outputs: input element i + r + 1 is the
// centre of output i. Each input is quantised once, into q.
void boxLine(const CIPixel* in, CIPixel* out, int count, const Box& b, float scale, std::vector<v4i>& q)
{
    const int width = 2 * b.r + 1;
    q.resize(std::size_t(count + width + 1));
    for (std::size_t i = 0; i < q.size(); ++i)
        q[i] = quantised(load(in[i]), scale);
    v4i sum = {0, 0, 0, 0};
    for (int j = 1; j <= width; ++j)
        sum += q[std::size_t(j)];
    const float k = b.norm / scale;
    for (int i = 0; i < count; ++i) {
        const v4i high = q[std::size_t(i + width + 1)];
        const v4i ends = q[std::size_t(i)] + high;
        store(out[i], (__builtin_convertvector(sum, v4) + b.alpha * __builtin_convertvector(ends, v4)) * k);
        sum += high - q[std::size_t(i + 1)];
    }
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

// Blurs one line of count + 2·reach inputs into count outputs.
void blurLine(const CIPixel* in, CIPixel* out, int count, const Plan& plan, std::vector<CIPixel>& scratch)
{
    thread_local std::vector<v4i> q;
    if (!plan.weights.empty()) {
        sampledLine(in, out, count, plan.weights);
        return;
    }
    const int step = plan.box.r + 1;
    scratch.resize(std::size_t(2 * (count + 2 * plan.reach)));
    CIPixel* a = scratch.data();
    CIPixel* b = a + count + 2 * plan.reach;
    boxLine(in, a, count + 4 * step, plan.box, plan.scale, q);
    boxLine(a, b, count + 2 * step, plan.box, plan.scale, q);
    boxLine(b, out, count, plan.box, plan.scale, q);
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

// Columns [0, columns) of each; rows of in and out may be spaced unlike their
// columns. Each input is quantised once, into q.
void boxColumns(Rows in, Rows out, int count, int columns, const Box& b, float scale, std::vector<v4i>& q)
{
    const int width = 2 * b.r + 1;
    const auto cols = std::size_t(columns);
    q.resize(std::size_t(count + width + 2) * cols);
    for (int j = 0; j < count + width + 1; ++j) {
        const CIPixel* src = in.row(j);
        v4i* to = q.data() + std::size_t(j) * cols;
        for (std::size_t x = 0; x < cols; ++x)
            to[x] = quantised(load(src[x]), scale);
    }
    // The running sums live in the spare last row.
    v4i* sums = q.data() + std::size_t(count + width + 1) * cols;
    for (std::size_t x = 0; x < cols; ++x)
        sums[x] = v4i{0, 0, 0, 0};
    for (int j = 1; j <= width; ++j)
        for (std::size_t x = 0; x < cols; ++x)
            sums[x] += q[std::size_t(j) * cols + x];
    const float k = b.norm / scale;
    for (int i = 0; i < count; ++i) {
        const v4i *low = q.data() + std::size_t(i) * cols, *next = low + cols,
                  *high = low + std::size_t(width + 1) * cols;
        CIPixel* o = out.row(i);
        for (std::size_t x = 0; x < cols; ++x) {
            const v4i ends = low[x] + high[x];
            store(o[x], (__builtin_convertvector(sums[x], v4) + b.alpha * __builtin_convertvector(ends, v4)) * k);
            sums[x] += high[x] - next[x];
        }
    }
}

// Blurs down the columns: count + 2·reach input rows into count output rows.
// Narrow chunks of columns, each a task with its own passes in a buffer of
// its width, so the passes stay in cache and every core has chunks to take.
void blurColumns(Rows in, Rows out, int count, const Plan& plan)
{
    constexpr int kChunk = 64;
    const int chunks = (in.width + kChunk - 1) / kChunk;
    const int passRows = count + 2 * plan.reach;
    const int step = plan.box.r + 1;
    forEachPixelTask(std::size_t(chunks), [&](std::size_t chunk) {
        const int first = int(chunk) * kChunk, last = std::min(in.width, first + kChunk);
        if (!plan.weights.empty()) {
            sampledColumns(in, out, count, first, last, plan.weights);
            return;
        }
        const int w = last - first;
        thread_local std::vector<CIPixel> scratch;
        scratch.resize(std::size_t(2) * std::size_t(passRows) * std::size_t(w));
        const Rows a{scratch.data(), w}, b{scratch.data() + std::size_t(passRows) * std::size_t(w), w};
        thread_local std::vector<v4i> q;
        boxColumns(Rows{in.base + first, in.width}, a, count + 4 * step, w, plan.box, plan.scale, q);
        boxColumns(a, b, count + 2 * step, w, plan.box, plan.scale, q);
        boxColumns(b, Rows{out.base + first, out.width}, count, w, plan.box, plan.scale, q);
    });
}

// The blur of pixels over a band; the coverage is left to the caller.
CIBitmap blurredPixels(const CIBitmap& band, QRect area, const Plan& plan)
{
    const int reach = plan.reach;
    const QRect rows(area.left(), area.top() - reach, area.width(), area.height() + 2 * reach);
    CIBitmap across(rows);
    const int skipX = area.left() - reach - band.area().left(), skipY = rows.top() - band.area().top();
    forEachRowBand(rows.height(), area.width() + 2 * reach, [&](int first, int last) {
        std::vector<CIPixel> scratch;
        for (int j = first; j < last; ++j)
            blurLine(band.row(skipY + j) + skipX, across.row(j), area.width(), plan, scratch);
    });
    CIBitmap out(area);
    blurColumns(Rows{across.row(0), area.width()}, Rows{out.row(0), area.width()}, area.height(), plan);
    return out;
}

// The blur of the indicator of [lo, hi] over the reach of the outputs first … first + count − 1.
std::vector<float> blurredIndicator(int first, int count, int lo, int hi, const Plan& plan)
{
    std::vector<CIPixel> line(static_cast<std::size_t>(count + 2 * plan.reach)), out(static_cast<std::size_t>(count)), scratch;
    for (int i = 0; i < int(line.size()); ++i) {
        const int at = first - plan.reach + i;
        line[std::size_t(i)].a = at >= lo && at <= hi ? 1 : 0;
    }
    blurLine(line.data(), out.data(), count, plan, scratch);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        values[std::size_t(i)] = out[std::size_t(i)].a;
    return values;
}

void blurCoverage(const CIBitmap& band, CIBitmap& out, const Plan& plan)
{
    const QRect area = out.area();
    if (band.coversWhole())
        return;
    std::vector<float>& plane = out.coveragePlane();
    if (const auto rect = band.coveredRect()) {
        const std::vector<float> across = blurredIndicator(area.left(), area.width(), rect->left(), rect->right(), plan);
        const std::vector<float> down = blurredIndicator(area.top(), area.height(), rect->top(), rect->bottom(), plan);
        for (int j = 0; j < area.height(); ++j)
            for (int i = 0; i < area.width(); ++i)
                plane[std::size_t(j) * std::size_t(area.width()) + std::size_t(i)] =
                    across[std::size_t(i)] * down[std::size_t(j)];
        return;
    }
    CIBitmap coverage(band.area());
    for (int j = 0; j < band.height(); ++j)
        for (int i = 0; i < band.width(); ++i)
            coverage.row(j)[i].a = band.coverage(band.area().left() + i, band.area().top() + j);
    const CIBitmap blurred = blurredPixels(coverage, area, plan);
    for (int j = 0; j < area.height(); ++j)
        for (int i = 0; i < area.width(); ++i)
            plane[std::size_t(j) * std::size_t(area.width()) + std::size_t(i)] = blurred.row(j)[i].a;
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
    CIBitmap out = blurredPixels(band, area, plan);
    blurCoverage(band, out, plan);
    return out;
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
