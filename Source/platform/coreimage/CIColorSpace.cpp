/*
 * Converts pixels both ways between 8-bit encoded, premultiplied words and the float,
 * premultiplied working space. Decoding is a table look-up: one table for opaque levels, one for
 * every pair of alpha and component. Encoding has two paths: opaque components search the level
 * thresholds, while translucent ones are divided by alpha, encoded by interpolation and multiplied
 * back. The tables are built on first use from CIDecodeComponent and CIEncodeComponent, so those
 * two must stay inverses, or opaque and translucent pixels of one colour would come out different.
 */
#include "platform/coreimage/CIColorSpace.h"

#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const std::array<float, 256>& decodedLevels()
{
    // A function-local static is initialised once, even when several threads ask for it first.
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> table{};
        for (int i = 0; i < 256; ++i)
            table[std::size_t(i)] = CIDecodeComponent(float(i) / 255.0f);
        return table;
    }();
    return levels;
}

// Every premultiplied component under every alpha, in the working space: [alpha][component].
const std::vector<float>& decodedPremultiplied()
{
    static const std::vector<float> table = [] {
        std::vector<float> t(256 * 256);
        // Row 0 stays all zero, which avoids dividing by a zero alpha.
        for (int alpha = 1; alpha < 256; ++alpha) {
            const float a = float(alpha) / 255.0f;
            for (int c = 0; c < 256; ++c) {
                // A component above its alpha is not a valid premultiplied value; the limit of 1
                // keeps the decoded result from exceeding alpha.
                const float encoded = std::min(1.0f, float(c) / (255.0f * a));
                t[std::size_t(alpha * 256 + c)] = CIDecodeComponent(encoded) * a;
            }
        }
        return t;
    }();
    return table;
}

// The working values at which an opaque component's 8-bit level steps up
// (level k begins where encoding gives (k − ½) / 255), and for each of
// kBuckets equal steps of 0 … 1 the level at its start, so that finding a
// level takes a look-up and a comparison or two.
constexpr int kBuckets = 8192;
struct LevelSteps {
    std::array<float, 257> starts{}; // starts[k]: where level k begins; starts[256] beyond 1
    std::array<std::uint8_t, kBuckets + 1> bucketLevel{};
};

const LevelSteps& levelSteps()
{
    static const LevelSteps steps = [] {
        LevelSteps s;
        s.starts[0] = -INFINITY;
        for (int k = 1; k < 256; ++k)
            s.starts[std::size_t(k)] = CIDecodeComponent((float(k) - 0.5f) / 255.0f);
        // Keeps levelOf from stepping past 255, since for level 255 it compares with this entry.
        s.starts[256] = INFINITY;
        int level = 0;
        for (int b = 0; b <= kBuckets; ++b) {
            const float start = float(b) / float(kBuckets);
            // The thresholds ascend, so level carries over from one bucket to the next and the
            // table fills in a single pass.
            while (level < 255 && s.starts[std::size_t(level + 1)] <= start)
                ++level;
            s.bucketLevel[std::size_t(b)] = std::uint8_t(level);
        }
        return s;
    }();
    return steps;
}

// Encoding sampled finely enough that straight lines between the samples stay
// within a hundredth of a level; for translucent pixels.
constexpr int kEncodeSteps = 4096;
const std::array<float, kEncodeSteps + 2>& encodeSamples()
{
    static const std::array<float, kEncodeSteps + 2> samples = [] {
        std::array<float, kEncodeSteps + 2> t{};
        // One sample past the end, held at 1, because encodeFast reads the sample after its index:
        // c = 1 gives index 4096 and reads 4097 too.
        for (int i = 0; i <= kEncodeSteps + 1; ++i)
            t[std::size_t(i)] = CIEncodeComponent(std::min(1.0f, float(i) / kEncodeSteps));
        return t;
    }();
    return samples;
}

// Expects c within 0 … 1, as unitComponent leaves it; the index is not checked here.
float encodeFast(float c)
{
    const float at = c * kEncodeSteps;
    const int i = int(at);
    const auto& t = encodeSamples();
    return t[std::size_t(i)] + (at - float(i)) * (t[std::size_t(i) + 1] - t[std::size_t(i)]);
}

// Clamped to 0 … 1, NaN to 0: extreme settings can make 0 × ∞ in a pixel,
// which must not reach a table index.
inline float unitComponent(float c) { return c > 0 ? (c < 1 ? c : 1.0f) : 0.0f; }

// The level of a component's working value: the bucket's level, or the one
// after it (no level is narrower than a bucket).
inline int levelOf(float linear, const LevelSteps& s)
{
    const float c = unitComponent(linear);
    // With the linear curve, 0.0002 falls in bucket 1, whose level is 0; level 1 begins at about
    // 0.00015, so the next line raises it to 1. A value of 1 uses the extra last bucket.
    const int level = s.bucketLevel[std::size_t(c * kBuckets)];
    return level + (c >= s.starts[std::size_t(level + 1)] ? 1 : 0);
}

// Needs alpha above 0. The encoded colour is at most 1, so the result never exceeds the alpha
// byte, which CIDevicePixel rounds the same way. With the linear curve, 0.25 under alpha 0.5 is
// 0.5 unpremultiplied, encodes to about 0.735 and gives 94 beside an alpha of 128.
int translucentComponent(float premultiplied, float alpha)
{
    return int(std::floor(255.0f * alpha * encodeFast(unitComponent(premultiplied / alpha)) + 0.5f));
}

} // namespace

float CIDecodeComponent(float e)
{
    if constexpr (kCIWorkingSpace == CIWorkingSpace::Encoded)
        return e;
    return e <= 0.04045f ? e / 12.92f : float(std::pow((double(e) + 0.055) / 1.055, 2.4));
}

float CIEncodeComponent(float c)
{
    if constexpr (kCIWorkingSpace == CIWorkingSpace::Encoded)
        return c;
    return c <= 0.0031308f ? 12.92f * c : float(1.055 * std::pow(double(c), 1 / 2.4) - 0.055);
}

CIPixel CIPixelFromColor(const CIColor& color)
{
    // Only alpha is clamped; colour components outside 0 … 1 go through the curve as they are.
    // Decoding comes before the multiplication because the curve applies to unpremultiplied
    // colour.
    const auto a = float(std::clamp<CGFloat>(color.alpha, 0, 1));
    const auto decode = [a](CGFloat c) { return CIDecodeComponent(float(c)) * a; };
    return {decode(color.red), decode(color.green), decode(color.blue), a};
}

float CIDecodedLevel(int level) { return decodedLevels()[std::size_t(std::clamp(level, 0, 255))]; }

CIPixel CIWorkingPixel(QRgb word)
{
    const unsigned a = qAlpha(word);
    if (a == 255) {
        const auto& t = decodedLevels();
        return {t[qRed(word)], t[qGreen(word)], t[qBlue(word)], 1};
    }
    if (a == 0)
        return {};
    const float* t = decodedPremultiplied().data() + a * 256;
    return {t[qRed(word)], t[qGreen(word)], t[qBlue(word)], float(a) / 255.0f};
}

void CIDecodeRow(const QRgb* in, CIPixel* out, int count)
{
    const auto& t = decodedLevels();
    for (int i = 0; i < count; ++i) {
        const QRgb word = in[i];
        out[i] =
            qAlpha(word) == 255 ? CIPixel{t[qRed(word)], t[qGreen(word)], t[qBlue(word)], 1} : CIWorkingPixel(word);
    }
}

void CIDecodeGreyRow(const uchar* in, CIPixel* out, int count)
{
    const auto& t = decodedLevels();
    for (int i = 0; i < count; ++i) {
        const float g = t[in[i]];
        out[i] = {g, g, g, 1};
    }
}

CIBitmap CIBitmapFromQImage(const QImage& image)
{
    const int w = image.width(), h = image.height();
    CIBitmap bitmap(QRect(0, 0, w, h));
    const bool grey = image.format() == QImage::Format_Grayscale8;
    forEachRowBand(h, w, [&](int first, int last) {
        for (int row = first; row < last; ++row) {
            CIPixel* out = bitmap.row(h - 1 - row);
            if (grey)
                CIDecodeGreyRow(image.constScanLine(row), out, w);
            else
                CIDecodeRow(reinterpret_cast<const QRgb*>(image.constScanLine(row)), out, w);
        }
    });
    return bitmap;
}

int CIDeviceLevel(float linear) { return levelOf(linear, levelSteps()); }

void CIEncodeRow(const CIPixel* in, QRgb* out, int count)
{
    const LevelSteps& s = levelSteps();
    for (int i = 0; i < count; ++i) {
        const CIPixel& p = in[i];
        // Only an alpha of exactly 1 takes the short path; CIDevicePixel clamps the others.
        out[i] = p.a == 1 ? qRgb(levelOf(p.r, s), levelOf(p.g, s), levelOf(p.b, s)) : CIDevicePixel(p);
    }
}

// Each word is read before its output is written, so in and out may be the same row. Opaque pixels
// are written with alpha 255, whatever alpha the matrix leaves.
void CIMatrixRow(const QRgb* in, QRgb* out, int count, const CIColorMatrix& m)
{
    const auto& t = decodedLevels();
    const LevelSteps& s = levelSteps();
    for (int i = 0; i < count; ++i) {
        const QRgb word = in[i];
        if (qAlpha(word) != 255) {
            CIPixel p = CIWorkingPixel(word);
            CIApplyColorMatrix(&p, 1, m);
            out[i] = CIDevicePixel(p);
            continue;
        }
        CIPixel p{t[qRed(word)], t[qGreen(word)], t[qBlue(word)], 1};
        CIApplyColorMatrix(&p, 1, m);
        out[i] = qRgb(levelOf(p.r, s), levelOf(p.g, s), levelOf(p.b, s));
    }
}

QRgb CIDevicePixel(const CIPixel& p)
{
    const float alpha = std::clamp(p.a, 0.0f, 1.0f);
    // Written as a negation so that a NaN alpha, which passes through the clamp, also gives a
    // clear pixel.
    if (!(alpha > 0))
        return 0;
    if (alpha == 1) {
        const LevelSteps& s = levelSteps();
        return qRgb(levelOf(p.r, s), levelOf(p.g, s), levelOf(p.b, s));
    }
    const int a = int(std::floor(255.0f * alpha + 0.5f));
    return qRgba(translucentComponent(p.r, alpha), translucentComponent(p.g, alpha), translucentComponent(p.b, alpha),
                 a);
}

float CILuminance(const CIPixel& p)
{
    // Without coverage there is no colour to recover, and the division below would fail.
    if (p.a <= 0)
        return 0;
    const auto& w = kCILuminanceWeights;
    return (w[0] * p.r + w[1] * p.g + w[2] * p.b) / p.a;
}
