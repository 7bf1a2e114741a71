/*
 * Keeps the coverage of rendered bitmaps and builds the lazy images that render them. Coverage has
 * three forms, a plane, a rectangle or neither (whole), and each setter drops the other form, so
 * at most one is held. The images made here render through closures that share ownership of their
 * source, so it lives as long as they do.
 */
#include "platform/coreimage/CIImage.h"

#include "platform/coreimage/CIColorSpace.h"
#include "platform/coreimage/CISampler.h"
#include "platform/quartz/PixelRows.h"

#include <cmath>

CIPixel CIBitmap::sample(double x, double y) const
{
    return CIBilinearTaps(x, y).mix([this](int i, int j) { return at(i, j); });
}

void CIBitmap::setCoveredRect(QRect rect)
{
    plane_.clear();
    // A rectangle around the whole area is stored as whole, which lets coverageRow answer null and
    // copyCoverage take its short way.
    if (rect.contains(area_))
        coveredRect_.reset();
    else
        coveredRect_ = rect;
}

std::vector<float>& CIBitmap::coveragePlane()
{
    coveredRect_.reset();
    // Entries added here start at 0, so a pixel the caller skips counts as uncovered; an earlier
    // rectangle is not carried over.
    plane_.resize(pixels_.size());
    return plane_;
}

void CIBitmap::copyCoverage(const CIBitmap& from)
{
    if (from.coversWhole() && from.area().contains(area_)) {
        plane_.clear();
        coveredRect_.reset();
        return;
    }
    // A whole source that only partly overlaps also comes here, with its area as the rectangle:
    // columns 0 to 9 copied to an area of 5 to 14 cover 5 to 9. The intersection matters because a
    // stored rectangle may reach past the source's area, where its coverage is 0.
    if (const auto rect = from.coveredRect()) {
        setCoveredRect(*rect & from.area());
        return;
    }
    std::vector<float>& plane = coveragePlane();
    for (int j = 0; j < height(); ++j)
        for (int i = 0; i < width(); ++i)
            plane[std::size_t(j) * std::size_t(width()) + std::size_t(i)] = from.coverage(area_.x() + i, area_.y() + j);
}

float CIBitmap::coverage(int x, int y) const
{
    if (!area_.contains(x, y))
        return 0;
    if (coveredRect_)
        return coveredRect_->contains(x, y) ? 1 : 0;
    return plane_.empty() ? 1 : plane_[index(x, y)];
}

const float* CIBitmap::coverageRow(int j, std::vector<float>& scratch) const
{
    if (!plane_.empty())
        return plane_.data() + std::size_t(j) * std::size_t(area_.width());
    if (!coveredRect_)
        return nullptr;
    // The row is cleared first, since scratch may still hold another row; the returned pointer
    // lasts only until scratch is next changed.
    scratch.assign(std::size_t(area_.width()), 0.0f);
    const int y = area_.y() + j;
    if (y >= coveredRect_->top() && y <= coveredRect_->bottom())
        for (int x = std::max(area_.left(), coveredRect_->left()); x <= std::min(area_.right(), coveredRect_->right());
             ++x)
            scratch[std::size_t(x - area_.left())] = 1;
    return scratch.data();
}

std::optional<QRect> CIBitmap::coveredRect() const
{
    if (!plane_.empty())
        return std::nullopt;
    return coveredRect_ ? coveredRect_ : std::optional(area_);
}

CIImage::CIImage(CGRect extent, Renderer renderer, int reach)
    : extent_(extent), renderer_(std::move(renderer)), reach_(reach)
{}

CIImage::~CIImage() = default;

CIImageRef CIImage::imageWithCGImage(const CGImageRef& image)
{
    if (!image || image->qimage().isNull())
        return nullptr;
    const QImage& pixels = image->qimage();
    const QRect whole(0, 0, pixels.width(), pixels.height());
    const bool grey = pixels.format() == QImage::Format_Grayscale8;
    auto made =
        std::make_shared<CIImage>(CGRectMake(0, 0, whole.width(), whole.height()), [image, whole, grey](QRect area) {
            const QImage& source = image->qimage();
            // Only the surround is left zero; an area inside is written whole.
            CIBitmap out = whole.contains(area) ? CIBitmap::unfilled(area) : CIBitmap(area);
            const QRect inside = area & whole;
            if (!inside.isEmpty())
                forEachRowBand(inside.height(), inside.width(), [&](int first, int last) {
                    for (int j = first; j < last; ++j) {
                        const int y = inside.top() + j;
                        const uchar* line = source.constScanLine(whole.height() - 1 - y);
                        // The offset skips the transparent surround: an area starting at x = -5 is
                        // written from its column 5.
                        CIPixel* to = out.row(y - area.top()) + (inside.left() - area.left());
                        if (grey)
                            CIDecodeGreyRow(line + inside.left(), to, inside.width());
                        else
                            CIDecodeRow(reinterpret_cast<const QRgb*>(line) + inside.left(), to, inside.width());
                    }
                });
            out.setCoveredRect(whole);
            return out;
        });
    // Setting this makes devicePixels answer, which lets CIChannelImage use its level tables
    // instead of rendering this image.
    made->device_ = image;
    return made;
}

CIImageRef CIImage::imageWithBitmap(CIBitmap bitmap)
{
    const QRect a = bitmap.area();
    // Shared and const, so renders on several threads can read the same bitmap without a lock.
    auto pixels = std::make_shared<const CIBitmap>(std::move(bitmap));
    auto image = std::make_shared<CIImage>(CGRectMake(a.x(), a.y(), a.width(), a.height()), [pixels](QRect area) {
        if (area == pixels->area())
            return *pixels;
        CIBitmap out(area);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                out(x, y) = pixels->at(x, y);
        // Pixels outside the held bitmap were read as transparent above and become uncovered here.
        out.copyCoverage(*pixels);
        return out;
    });
    image->held_ = pixels;
    return image;
}

CIImageRef CIImage::imageWithColorMatrix(const CIImageRef& input, const CIColorMatrix& matrix)
{
    auto image = std::make_shared<CIImage>(
        input->extent(),
        [input, matrix](QRect area) {
            CIBitmap band = input->render(area);
            forEachRowBand(band.height(), band.width(), [&](int first, int last) {
                // Changing the band in place leaves the input's coverage on it untouched.
                for (int j = first; j < last; ++j)
                    CIApplyColorMatrix(band.row(j), band.width(), matrix);
            });
            return band;
        },
        input->reach());
    // Records the same input and matrix the closure uses; the two must agree, as a context may run
    // this step in place of the renderer.
    image->matrixStep_ = ColorMatrixStep{input, matrix};
    return image;
}

QRect CIImage::pixelExtent() const
{
    // Must come before the casts below, because an infinite extent's edges do not fit an int.
    if (CIRectIsInfinite(extent_))
        return {};
    const CGRect e = extent_;
    const int x0 = int(std::floor(e.origin.x)), y0 = int(std::floor(e.origin.y));
    // Rounding outward keeps partly touched pixels: an origin of 0.5 and a width of 2 give x0 = 0,
    // x1 = 3, so 3 columns.
    const int x1 = int(std::ceil(e.origin.x + e.size.width)), y1 = int(std::ceil(e.origin.y + e.size.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

const CISampler& CIImage::sampler() const
{
    // Threads that arrive together wait for a single sampler, which later calls reuse.
    std::call_once(samplerMade_, [this] { sampler_ = CISampler::of(*this); });
    return *sampler_;
}
