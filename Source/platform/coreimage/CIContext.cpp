#include "platform/coreimage/CIContext.h"

#include "platform/coreimage/CIColorSpace.h"
#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Working memory the bands of one drawing may hold at once.
constexpr std::int64_t kBandBudget = std::int64_t(192) << 20;
// A band holds its input grown by the reach and a few buffers of the same size.
constexpr std::int64_t kBandBytesPerPixel = 3 * std::int64_t(sizeof(CIPixel));

int over(int s, int covered, int d) { return std::min(255, s + (d * (255 - covered) + 127) / 255); }

QRgb over(QRgb s, int covered, QRgb d)
{
    return qRgba(over(qRed(s), covered, qRed(d)), over(qGreen(s), covered, qGreen(d)),
                 over(qBlue(s), covered, qBlue(d)), over(qAlpha(s), covered, qAlpha(d)));
}

int luminance(QRgb s)
{
    // All three components carry the same grey for a grey result; take its luminance all the same.
    return int(std::lround(0.2125 * qRed(s) + 0.7154 * qGreen(s) + 0.0721 * qBlue(s)));
}

int coveredLevel(const float* coverage, int i)
{
    return coverage ? std::clamp(int(std::floor(255 * coverage[i] + 0.5f)), 0, 255) : 255;
}

// One row of working pixels put into a target row over the same row of behind
// (the target itself or its old picture) by their coverage (nil: whole); dx is
// where the first pixel lands.
void putRow(const CIPixel* in, const float* coverage, uchar* line, const uchar* under, int dx, int w, bool grey)
{
    if (!coverage && !grey) {
        CIEncodeRow(in, reinterpret_cast<QRgb*>(line) + dx, w);
        return;
    }
    for (int i = 0; i < w; ++i) {
        const QRgb s = CIDevicePixel(in[i]);
        const int covered = coveredLevel(coverage, i);
        if (grey)
            line[dx + i] = uchar(over(luminance(s), covered, under[dx + i]));
        else
            reinterpret_cast<QRgb*>(line)[dx + i] =
                covered == 255 ? s : over(s, covered, reinterpret_cast<const QRgb*>(under)[dx + i]);
    }
}

// One rendered band put into the target's rows over the pixels of behind (the
// target itself or its old picture); (dx, dy) is where the band's lower-left
// pixel lands, y up.
void putBand(const CIBitmap& band, QImage& target, const QImage& behind, int dx, int dy)
{
    const int w = band.width(), th = target.height();
    const bool grey = target.format() == QImage::Format_Grayscale8;
    // The rows' bases taken once: a writable scanLine() per row from several
    // threads makes them fight over the image's shared counters.
    uchar* const bits = target.bits();
    const uchar* const behindBits = behind.constBits();
    const qsizetype stride = target.bytesPerLine();
    forEachRowBand(band.height(), w, [&](int first, int last) {
        std::vector<float> scratch;
        for (int j = first; j < last; ++j) {
            const qsizetype offset = (th - 1 - (dy + j)) * stride;
            putRow(band.row(j), band.coverageRow(j, scratch), bits + offset, behindBits + offset, dx, w, grey);
        }
    });
}

// One row of a picture, from pixel x on, through a colour matrix into a target
// row, from dx on: colour pixels one at a time, grey ones through a short run
// of working pixels in the cache.
void putRowThroughMatrix(const uchar* from, int x, bool greyPicture, const CIColorMatrix& matrix, uchar* line,
                         const uchar* under, int dx, int w, bool grey)
{
    if (!greyPicture && !grey) {
        CIMatrixRow(reinterpret_cast<const QRgb*>(from) + x, reinterpret_cast<QRgb*>(line) + dx, w, matrix);
        return;
    }
    constexpr int kRun = 64;
    std::array<CIPixel, kRun> run;
    for (int i = 0; i < w; i += kRun) {
        const int n = std::min(kRun, w - i);
        if (greyPicture)
            CIDecodeGreyRow(from + x + i, run.data(), n);
        else
            CIDecodeRow(reinterpret_cast<const QRgb*>(from) + x + i, run.data(), n);
        CIApplyColorMatrix(run.data(), n, matrix);
        putRow(run.data(), nullptr, line, under, dx + i, n, grey);
    }
}

// A picture's area through a colour matrix straight into the target's rows,
// with no band in between: the pixels the band route gives, by the same steps.
// landing is where the area goes, y up.
void putPictureThroughMatrix(const QImage& picture, const CIColorMatrix& matrix, QRect area, QImage& target,
                             const QImage& behind, QRect landing)
{
    const int ph = picture.height(), th = target.height();
    const bool greyPicture = picture.format() == QImage::Format_Grayscale8;
    const bool grey = target.format() == QImage::Format_Grayscale8;
    uchar* const bits = target.bits();
    const uchar* const behindBits = behind.constBits();
    const qsizetype stride = target.bytesPerLine();
    // As many tasks as the band route would have bands, so that a core held up
    // by other work does not hold up the whole drawing.
    const int rows = CIContext::bandRows(0, area.width());
    forEachPixelTask(std::size_t((area.height() + rows - 1) / rows), [&](std::size_t k) {
        const int first = int(k) * rows;
        for (int j = first; j < std::min(first + rows, area.height()); ++j) {
            const qsizetype offset = (th - 1 - (landing.top() + j)) * stride;
            putRowThroughMatrix(picture.constScanLine(ph - 1 - (area.top() + j)), area.left(), greyPicture, matrix,
                                bits + offset, behindBits + offset, landing.left(), area.width(), grey);
        }
    });
}

} // namespace

std::unique_ptr<CIContext> CIContext::contextWithCGContext(CGContext* context)
{
    if (!context)
        return nullptr;
    return std::unique_ptr<CIContext>(new CIContext(context));
}

int CIContext::bandRows(int reach, int width)
{
    // Tall enough that the rows read beyond a band cost at most as much again
    // as the band, and that a narrow picture still makes bands of some size.
    return std::max({16, 2 * reach, (1 << 16) / std::max(1, width)});
}

void CIContext::drawImage(const CIImageRef& image, CGPoint point, CGRect fromRect)
{
    draw(image, point, fromRect, nullptr);
}

void CIContext::drawImageOver(const CIImageRef& image, const QImage& behind)
{
    const auto width = CGFloat(CGBitmapContextGetWidth(context_)), height = CGFloat(CGBitmapContextGetHeight(context_));
    draw(image, CGPointMake(0, 0), CGRectMake(0, 0, width, height), &behind);
}

void CIContext::draw(const CIImageRef& image, CGPoint point, CGRect fromRect, const QImage* behind)
{
    QImage* target = CGBitmapContextGetQImage(context_);
    if (!image || !target)
        return;
    fromRect = CGRectStandardize(fromRect);
    const int x0 = int(std::floor(fromRect.origin.x)), y0 = int(std::floor(fromRect.origin.y));
    const int w = int(std::ceil(fromRect.origin.x + fromRect.size.width)) - x0;
    const int h = int(std::ceil(fromRect.origin.y + fromRect.size.height)) - y0;
    if (w <= 0 || h <= 0)
        return;
    const int dx = int(std::lround(point.x)), dy = int(std::lround(point.y));
    // Only what lands inside the target is rendered.
    const QRect landing = QRect(dx, dy, w, h) & QRect(0, 0, target->width(), target->height());
    if (landing.isEmpty())
        return;
    const QRect area = landing.translated(x0 - dx, y0 - dy);
    const QImage& under = behind ? *behind : *target;
    // A colour matrix over a picture covering the whole area goes from the
    // picture's rows to the target's in one pass.
    if (const CIImage::ColorMatrixStep* step = image->colorMatrixStep())
        if (const QImage* picture = step->input->devicePixels(); picture && picture->rect().contains(area)) {
            putPictureThroughMatrix(*picture, step->matrix, area, *target, under, landing);
            return;
        }
    const int reach = image->reach();
    const std::int64_t rowBytes = std::int64_t(area.width() + 2 * reach) * kBandBytesPerPixel;
    const auto bandBytes = [&](int rows) { return std::int64_t(rows + 2 * reach) * rowBytes; };
    int rows = bandRows_ > 0 ? bandRows_ : bandRows(reach, area.width());
    const bool oneAtATime = bandBytes(rows) * pixelLoopThreads() > kBandBudget;
    if (oneAtATime && bandRows_ <= 0) {
        // Taller bands, so that the rows read beyond each cost less, within the budget.
        const std::int64_t fit = kBandBudget / rowBytes - 2 * reach;
        rows = int(std::max<std::int64_t>(rows, std::min<std::int64_t>(6 * std::int64_t(reach), fit)));
    }
    const int bands = (area.height() + rows - 1) / rows;
    const CIBandMemoryScope reuse;
    const auto drawBand = [&](std::size_t k) {
        const int top = area.top() + int(k) * rows;
        const CIBitmap band =
            image->render(QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)));
        putBand(band, *target, under, landing.left(), dy + (top - y0));
    };
    if (!oneAtATime) {
        forEachPixelTask(std::size_t(bands), drawBand);
    } else {
        // Wide reaches: one band at a time, each spread over the cores by its own loops.
        for (int k = 0; k < bands; ++k)
            drawBand(std::size_t(k));
    }
}
