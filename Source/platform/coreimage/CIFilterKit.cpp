#include "platform/coreimage/CIFilterKit.h"

#include <algorithm>
#include <vector>

namespace {

// Weights of a normalised Gaussian over taps −n … n.
std::vector<float> gaussianWeights(double sigma, int n)
{
    std::vector<float> w(std::size_t(2 * n + 1));
    double sum = 0;
    for (int k = -n; k <= n; ++k)
        sum += std::exp(-double(k * k) / (2 * sigma * sigma));
    for (int k = -n; k <= n; ++k)
        w[std::size_t(k + n)] = float(std::exp(-double(k * k) / (2 * sigma * sigma)) / sum);
    return w;
}

// One 1-D pass: count lines of len pixels, element i of line l at base(l) + i·step.
void convolveLines(const CIPixel* in, CIPixel* out, int lines, int len, std::ptrdiff_t lineStride, std::ptrdiff_t step,
                   const std::vector<float>& w)
{
    const int n = int(w.size() / 2);
    forEachRowBand(lines, len, [&](int first, int last) {
        for (int l = first; l < last; ++l) {
            const CIPixel* src = in + l * lineStride;
            CIPixel* dst = out + l * lineStride;
            for (int i = 0; i < len; ++i) {
                CIPixel sum;
                const int k0 = std::max(-n, -i), k1 = std::min(n, len - 1 - i);
                for (int k = k0; k <= k1; ++k)
                    sum = sum + src[(i + k) * step] * w[std::size_t(k + n)];
                dst[i * step] = sum;
            }
        }
    });
}

// A running-sum box of taps −r … r along each line; the surround counts as zero.
void boxLines(const CIPixel* in, CIPixel* out, int lines, int len, std::ptrdiff_t lineStride, std::ptrdiff_t step, int r)
{
    const float scale = 1.0f / float(2 * r + 1);
    forEachRowBand(lines, len, [&](int first, int last) {
        for (int l = first; l < last; ++l) {
            const CIPixel* src = in + l * lineStride;
            CIPixel* dst = out + l * lineStride;
            // Double sums keep long lines from drifting.
            double s[4] = {0, 0, 0, 0};
            const auto add = [&](int i, double sign) {
                if (i < 0 || i >= len)
                    return;
                const CIPixel& p = src[i * step];
                s[0] += sign * p.r, s[1] += sign * p.g, s[2] += sign * p.b, s[3] += sign * p.a;
            };
            for (int i = 0; i < r; ++i)
                add(i, 1);
            for (int i = 0; i < len; ++i) {
                add(i + r, 1);
                dst[i * step] = CIPixel{float(s[0]), float(s[1]), float(s[2]), float(s[3])} * scale;
                add(i - r, -1);
            }
        }
    });
}

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

CIImageRef CIComputedImage(const CIImageRef& input, std::function<CIBitmap(const CIBitmap&)> compute)
{
    return std::make_shared<CIImage>(input->extent(), [input, compute](QRect area) {
        CIBitmap whole = compute(*input->renderExtent());
        if (whole.area() == area)
            return whole;
        CIBitmap out(area);
        CIFillBitmap(out, [&](int x, int y) { return whole.at(x, y); });
        return out;
    });
}

CIBitmap CIGaussianBlur(const CIBitmap& bitmap, double sigma)
{
    if (sigma <= 0)
        return bitmap;
    const int w = bitmap.width(), h = bitmap.height();
    CIBitmap across(bitmap.area());
    const CIPixel* in = bitmap.row(0);
    if (sigma <= 8) {
        CIBitmap out(bitmap.area());
        const std::vector<float> weights = gaussianWeights(sigma, int(std::ceil(3 * sigma)));
        convolveLines(in, across.row(0), h, w, w, 1, weights);
        convolveLines(across.row(0), out.row(0), w, h, 1, w, weights);
        return out;
    }
    // Three box passes of the same variance stand in for wide kernels.
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    CIBitmap pass = bitmap;
    for (int n = 0; n < 3; ++n) {
        boxLines(pass.row(0), across.row(0), h, w, w, 1, r);
        boxLines(across.row(0), pass.row(0), w, h, 1, w, r);
    }
    return pass;
}

CIBitmap CIGaussianBlurWithin(const CIBitmap& bitmap, double sigma)
{
    if (sigma <= 0)
        return bitmap;
    CIBitmap coverage(bitmap.area());
    CIFillBitmap(coverage, [](int, int) { return CIPixel{0, 0, 0, 1}; });
    coverage = CIGaussianBlur(coverage, sigma);
    const CIBitmap blurred = CIGaussianBlur(bitmap, sigma);
    CIBitmap out(bitmap.area());
    CIFillBitmap(out, [&](int x, int y) { return blurred.at(x, y) * (1 / coverage.at(x, y).a); });
    return out;
}

CIBitmap CINoiseReduction(const CIBitmap& input, double level, double sharpness)
{
    const CIBitmap blurred = CIGaussianBlurWithin(input, 1);
    CIBitmap out(input.area());
    CIFillBitmap(out, [&](int x, int y) {
        const CIPixel c = input.at(x, y), b = blurred.at(x, y);
        const double delta = std::abs(CILuminance(c) - CILuminance(b));
        const auto w = float(level > 0 ? smoothstep(level, 2 * level, delta) : 1);
        const CIPixel sharp = c + (c + b * -1) * float(sharpness);
        return b + (sharp + b * -1) * w;
    });
    return out;
}

double CIHashUnit(int i, int j, std::uint32_t salt)
{
    std::uint32_t h = std::uint32_t(i) * 0x8da6b343u ^ std::uint32_t(j) * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return double(h >> 8) / double(1u << 24);
}
