#include "platform/coreimage/CIFilterKit.h"

#include <algorithm>
#include <vector>

namespace {

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The curve at every 8-bit level of each channel, in the working space.
using LevelTables = std::array<std::array<float, 256>, 3>;

LevelTables levelTables(const CIChannelCurve& curve)
{
    LevelTables t{};
    for (int k = 0; k < 3; ++k)
        for (int level = 0; level < 256; ++level)
            t[std::size_t(k)][std::size_t(level)] = curve(CIDecodedLevel(level), k);
    return t;
}

void applyCurve(CIPixel& p, const CIChannelCurve& curve)
{
    if (p.a <= 0)
        return;
    const CIPixel c = CIUnpremultiply(p);
    p = {curve(c.r, 0) * p.a, curve(c.g, 1) * p.a, curve(c.b, 2) * p.a, p.a};
}

// A picture's area through the curve, its opaque pixels by the tables.
CIBitmap curvedPicture(const QImage& picture, QRect area, const LevelTables& t, const CIChannelCurve& curve)
{
    const QRect whole(0, 0, picture.width(), picture.height()), inside = area & whole;
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    CIBitmap out(area);
    forEachRowBand(inside.height(), inside.width(), [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            const int y = inside.top() + j;
            const uchar* line = picture.constScanLine(whole.height() - 1 - y);
            CIPixel* to = out.row(y - area.top()) + (inside.left() - area.left());
            for (int i = 0; i < inside.width(); ++i) {
                if (grey) {
                    const uchar g = line[inside.left() + i];
                    to[i] = {t[0][g], t[1][g], t[2][g], 1};
                    continue;
                }
                const QRgb word = reinterpret_cast<const QRgb*>(line)[inside.left() + i];
                if (qAlpha(word) == 255) {
                    to[i] = {t[0][qRed(word)], t[1][qGreen(word)], t[2][qBlue(word)], 1};
                } else {
                    to[i] = CIWorkingPixel(word);
                    applyCurve(to[i], curve);
                }
            }
        }
    });
    out.setCoveredRect(whole);
    return out;
}

} // namespace

CIImageRef CIAreaImage(const CIImageRef& input, CIAreaFilter how,
                       std::function<CIBitmap(const CIBitmap& band, QRect area)> make)
{
    const QRect extent = input->pixelExtent();
    return std::make_shared<CIImage>(input->extent(), [input, how, make, extent](QRect area) {
        QRect grown = area.adjusted(-how.grow, -how.grow, how.grow, how.grow);
        if (how.clipToExtent && !extent.isEmpty())
            grown &= extent;
        const CIBitmap band = input->render(grown.isEmpty() ? area : grown);
        CIBitmap out = make(band, area);
        if (!how.ownCoverage)
            out.copyCoverage(band);
        return out;
    }, input->reach() + how.grow);
}

CIImageRef CIChannelImage(const CIImageRef& input, const CIChannelCurve& curve)
{
    if (const QImage* picture = input->devicePixels()) {
        const auto tables = std::make_shared<const LevelTables>(levelTables(curve));
        return std::make_shared<CIImage>(input->extent(), [input, picture, tables, curve](QRect area) {
            return curvedPicture(*picture, area, *tables, curve);
        });
    }
    return CIPointImage(input, [curve](CIPixel& p, int, int) { applyCurve(p, curve); });
}

int CINoiseReductionReach() { return CIBlurReach(1); }

CIBitmap CINoiseReduction(const CIBitmap& band, QRect area, double level, double sharpness)
{
    const CIBitmap blurred = CIBlurredWithin(band, area, 1);
    CIBitmap out(area);
    CIFillBitmap(out, [&](int x, int y) {
        const CIPixel c = band.at(x, y), b = blurred.at(x, y);
        const double delta = std::abs(CILuminance(c) - CILuminance(b));
        const auto w = float(level > 0 ? smoothstep(level, 2 * level, delta) : 1);
        const CIPixel sharp = c + (c + b * -1) * float(sharpness);
        return b + (sharp + b * -1) * w;
    });
    out.copyCoverage(band);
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
