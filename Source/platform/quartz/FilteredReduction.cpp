#include "platform/quartz/FilteredReduction.h"

#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"
#include "platform/quartz/ReducedPixels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using Floats4 = float __attribute__((vector_size(16)));

constexpr double kLobes = 3;
// The least share of a reduction that the box leaves to the Lanczos step.
constexpr double kLanczosShare = 2;

double lanczos(double x)
{
    if (x == 0)
        return 1;
    if (std::fabs(x) >= kLobes)
        return 0;
    const double t = std::numbers::pi * x;
    return kLobes * std::sin(t) * std::sin(t / kLobes) / (t * t);
}

// The Lanczos step along one axis: output i weighs count[i] inputs from first[i].
struct Taps {
    int width = 0; // the most inputs an output weighs
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // width for each output

    const float* of(int i) const { return weights.data() + std::size_t(i) * std::size_t(width); }
};

// For outputs over a side of source pixels that reaches the step as inputs of
// factor pixels each (the last of what is left). Weights are normalised over
// the inputs there are, so that a flat picture stays flat to its edges.
Taps tapsFor(int side, int factor, int outputs)
{
    const int inputs = (side + factor - 1) / factor;
    const double step = double(side) / factor / outputs; // inputs per output
    const double stretch = std::max(1.0, step);
    const double reach = kLobes * stretch;
    auto centre = [&](int j) { return (double(j) * factor + std::min((j + 1) * factor, side)) / (2.0 * factor); };
    Taps taps;
    taps.width = std::min(inputs, int(std::ceil(2 * reach)) + 2);
    taps.first.resize(std::size_t(outputs));
    taps.count.resize(std::size_t(outputs));
    taps.weights.assign(std::size_t(outputs) * std::size_t(taps.width), 0.0f);
    std::vector<double> w;
    for (int i = 0; i < outputs; ++i) {
        const double at = (i + 0.5) * step;
        int lo = std::max(0, int(std::floor(at - reach - 0.5)) + 1);
        int hi = std::min(inputs - 1, int(std::ceil(at + reach - 0.5)));
        w.clear();
        double sum = 0;
        for (int j = lo; j <= hi; ++j)
            sum += w.emplace_back(lanczos((centre(j) - at) / stretch));
        // The ends where the filter does not reach cost nothing.
        int skip = 0;
        while (w[std::size_t(skip)] == 0)
            ++skip;
        while (w[std::size_t(hi - lo)] == 0)
            --hi;
        lo += skip;
        float* out = taps.weights.data() + std::size_t(i) * std::size_t(taps.width);
        for (int j = lo; j <= hi; ++j)
            out[j - lo] = float(w[std::size_t(j - lo + skip)] / sum);
        taps.first[std::size_t(i)] = lo;
        taps.count[std::size_t(i)] = hi - lo + 1;
    }
    return taps;
}

// Rows of an image, each turned into floats once and kept while the output
// rows still weigh it: a ring of as many rows as an output weighs at most,
// enough while the first row weighed only moves down.
class FloatRows {
public:
    FloatRows(const QImage& rows, int top, int count, std::size_t values)
        : rows_(rows), top_(top), values_(values), floats_(std::size_t(count) * values), held_(std::size_t(count), -1)
    {}

    const float* row(int y)
    {
        const std::size_t slot = std::size_t(y) % held_.size();
        float* const out = floats_.data() + slot * values_;
        if (held_[slot] != y) {
            convert(rows_.constScanLine(y - top_), out);
            held_[slot] = y;
        }
        return out;
    }

private:
    void convert(const uchar* in, float* out) const
    {
        for (std::size_t i = 0; i < values_; ++i)
            out[i] = float(in[i]);
    }

    const QImage& rows_;
    int top_;
    std::size_t values_;
    std::vector<float> floats_;
    std::vector<int> held_; // the row each slot holds
};

// line[i] = Σ weights[t] × rows[t][i], for i below values.
void sumRows(const float* const* rows, const float* weights, int taps, std::size_t values, float* line)
{
    std::size_t i = 0;
    for (; i + 8 <= values; i += 8) {
        Floats4 low{}, high{};
        for (int t = 0; t < taps; ++t) {
            Floats4 a, b;
            std::memcpy(&a, rows[t] + i, sizeof a);
            std::memcpy(&b, rows[t] + i + 4, sizeof b);
            low += weights[t] * a;
            high += weights[t] * b;
        }
        std::memcpy(line + i, &low, sizeof low);
        std::memcpy(line + i + 4, &high, sizeof high);
    }
    for (; i < values; ++i) {
        float sum = 0;
        for (int t = 0; t < taps; ++t)
            sum += weights[t] * rows[t][i];
        line[i] = sum;
    }
}

inline uchar level(float v) { return uchar(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

void greyRow(const float* line, const Taps& across, uchar* out)
{
    for (std::size_t x = 0; x < across.first.size(); ++x) {
        const float* w = across.of(int(x));
        const float* p = line + across.first[x];
        float sum = 0;
        for (int t = 0; t < across.count[x]; ++t)
            sum += w[t] * p[t];
        out[x] = level(sum);
    }
}

// The Lanczos lobes can ring above a pixel's alpha: colour is held to it.
void colourRow(const float* line, const Taps& across, QRgb* out)
{
    for (std::size_t x = 0; x < across.first.size(); ++x) {
        const float* w = across.of(int(x));
        const float* p = line + std::size_t(across.first[x]) * 4;
        Floats4 sum{};
        for (int t = 0; t < across.count[x]; ++t, p += 4) {
            Floats4 pixel;
            std::memcpy(&pixel, p, sizeof pixel);
            sum += w[t] * pixel;
        }
        uchar bytes[4];
        for (int c = 0; c < 4; ++c)
            bytes[c] = level(sum[c]);
        QRgb word;
        std::memcpy(&word, bytes, sizeof word);
        const int a = qAlpha(word);
        out[x] = qRgba(std::min(qRed(word), a), std::min(qGreen(word), a), std::min(qBlue(word), a), a);
    }
}

// Output rows [first, last) into the rows from base: down the input's rows,
// then across. False where the input's rows cannot be had.
bool reduceRows(const CGImage& input, const Taps& across, const Taps& down, int first, int last, uchar* base,
                qsizetype stride)
{
    const int top = down.first[std::size_t(first)];
    int bottom = top;
    for (int y = first; y < last; ++y)
        bottom = std::max(bottom, down.first[std::size_t(y)] + down.count[std::size_t(y)]);
    const QImage rows = input.pixelsIn(QRect(0, top, input.size().width(), bottom - top));
    if (rows.isNull())
        return false;
    const bool grey = input.format() == QImage::Format_Grayscale8;
    const std::size_t values = std::size_t(rows.width()) * (grey ? 1 : 4);
    FloatRows floats(rows, top, down.width, values);
    std::vector<float> line(values);
    std::vector<const float*> taps(std::size_t(down.width));
    for (int y = first; y < last; ++y) {
        const int count = down.count[std::size_t(y)];
        for (int t = 0; t < count; ++t)
            taps[std::size_t(t)] = floats.row(down.first[std::size_t(y)] + t);
        sumRows(taps.data(), down.of(y), count, values, line.data());
        if (grey)
            greyRow(line.data(), across, base + y * stride);
        else
            colourRow(line.data(), across, reinterpret_cast<QRgb*>(base + y * stride));
    }
    return true;
}

} // namespace

bool reduceFiltered(const CGImage& image, QImage& out)
{
    const QSize from = image.size(), size = out.size();
    const QImage::Format format = image.format();
    const bool known = format == QImage::Format_Grayscale8 || format == QImage::Format_ARGB32_Premultiplied
                       || format == QImage::Format_RGB32;
    if (!known || out.format() != format || size.isEmpty() || size.width() > from.width()
        || size.height() > from.height())
        return false;
    // Each side's own factor, so that neither step weighs more than a few dozen inputs an output.
    const QSize factors(std::max(1, int(double(from.width()) / size.width() / kLanczosShare)),
                        std::max(1, int(double(from.height()) / size.height() / kLanczosShare)));
    std::optional<CGImage> boxed;
    if (factors != QSize(1, 1)) {
        QImage pixels = reducedPixels(image, factors);
        if (pixels.isNull())
            return false;
        boxed.emplace(std::move(pixels));
    }
    const CGImage& input = boxed ? *boxed : image;
    const Taps across = tapsFor(from.width(), factors.width(), size.width());
    const Taps down = tapsFor(from.height(), factors.height(), size.height());
    uchar* const base = out.bits(); // detaches here, before the bands start
    const qsizetype stride = out.bytesPerLine();
    std::atomic<bool> whole = true;
    forEachRowBand(size.height(), std::int64_t(input.size().width()) * down.width, [&](int first, int last) {
        if (!reduceRows(input, across, down, first, last, base, stride))
            whole = false;
    });
    return whole;
}

QImage filteredReduction(const CGImage& image, QSize size)
{
    QImage reduced = newImageBuffer(size, image.format());
    if (reduced.isNull() || !reduceFiltered(image, reduced))
        return {};
    return reduced;
}
