#include "platform/imageio/Orientation.h"

#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <system_error>
#include <utility>

namespace {

// Indexed by code - 1.
constexpr std::array<OrientationTransform, 8> kUpright{{
    {false, false, false}, // 1
    {false, true, false},  // 2
    {false, true, true},   // 3
    {false, false, true},  // 4
    {true, false, false},  // 5
    {true, true, false},   // 6
    {true, true, true},    // 7
    {true, false, true},   // 8
}};

// Destination (x, y) reads source (sx, sy); band holds the source rows from
// firstRow on, and only the destination pixels they reach are written. When the
// axes swap, a source row becomes a destination column, so rows are walked in
// tiles that keep both images in cache; bands of destination rows run on all cores.
template <typename Pixel>
void remap(const QImage& band, int firstRow, uchar* const out, qsizetype outStride, QSize size, OrientationTransform t)
{
    const int w = size.width();
    const int h = size.height();
    // The destination rows, or with swapped axes the columns, that the band reaches.
    const bool flipped = t.transpose ? t.flipX : t.flipY;
    const int reached = flipped ? (t.transpose ? w : h) - firstRow - band.height() : firstRow;
    const int top = t.transpose ? 0 : reached;
    const int rows = t.transpose ? h : band.height();
    const int left = t.transpose ? reached : 0;
    const int right = t.transpose ? reached + band.height() : w;
    const uchar* const in = band.constBits();
    const qsizetype inStride = band.bytesPerLine();
    const auto sourceRow = [&](int row) { return in + qsizetype(row - firstRow) * inStride; };
    forEachRowBand(rows, right - left, [&](int first, int last) {
        constexpr int kTile = 32;
        for (int y0 = top + first; y0 < top + last; y0 += kTile) {
            const int y1 = std::min(top + last, y0 + kTile);
            for (int x0 = left; x0 < right; x0 += (t.transpose ? kTile : w)) {
                const int x1 = t.transpose ? std::min(right, x0 + kTile) : w;
                for (int y = y0; y < y1; ++y) {
                    auto* row = reinterpret_cast<Pixel*>(out + y * outStride);
                    const int ty = t.flipY ? h - 1 - y : y;
                    if (!t.transpose) {
                        const auto* line = reinterpret_cast<const Pixel*>(sourceRow(ty));
                        if (t.flipX)
                            std::reverse_copy(line, line + w, row);
                        else
                            std::copy(line, line + w, row);
                        continue;
                    }
                    // Down the source column ty, from source row tx(x0) on.
                    const qsizetype step = t.flipX ? -inStride : inStride;
                    const uchar* p = sourceRow(t.flipX ? w - 1 - x0 : x0) + ty * qsizetype(sizeof(Pixel));
                    for (int x = x0; x < x1; ++x, p += step)
                        row[x] = *reinterpret_cast<const Pixel*>(p);
                }
            }
        }
    });
}

bool isPlain32Bit(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32
           || format == QImage::Format_RGB32;
}

// The band's pixels turned into place, grey or 32-bit as the band is.
void remapBand(const QImage& band, int firstRow, uchar* out, qsizetype outStride, QSize size, OrientationTransform t)
{
    if (band.format() == QImage::Format_Grayscale8)
        remap<std::uint8_t>(band, firstRow, out, outStride, size, t);
    else
        remap<std::uint32_t>(band, firstRow, out, outStride, size, t);
}

// The stored pixels' colour space and density, the density's axes swapped with the picture's.
void takeMetadata(QImage& upright, const QImage& stored, OrientationTransform t)
{
    upright.setColorSpace(stored.colorSpace());
    upright.setDotsPerMeterX(t.transpose ? stored.dotsPerMeterY() : stored.dotsPerMeterX());
    upright.setDotsPerMeterY(t.transpose ? stored.dotsPerMeterX() : stored.dotsPerMeterY());
}

// A valid code even for a value cast in from outside 1...8.
int codeOf(ImageOrientation orientation)
{
    const int code = static_cast<int>(orientation);
    return code >= 1 && code <= 8 ? code : 1;
}

} // namespace

ImageOrientation orientationFromCode(long long code)
{
    return code >= 1 && code <= 8 ? static_cast<ImageOrientation>(code) : ImageOrientation::Up;
}

OrientationTransform uprightTransform(ImageOrientation orientation)
{
    return kUpright[static_cast<std::size_t>(codeOf(orientation) - 1)];
}

ImageOrientation inverseOrientation(ImageOrientation orientation)
{
    switch (codeOf(orientation)) {
    case 6: return ImageOrientation::Left;
    case 8: return ImageOrientation::Right;
    default: return orientationFromCode(codeOf(orientation));
    }
}

bool orientationSwapsAxes(ImageOrientation orientation) { return uprightTransform(orientation).transpose; }

QSize uprightSize(QSize stored, ImageOrientation orientation)
{
    return orientationSwapsAxes(orientation) ? stored.transposed() : stored;
}

QImage orientedUpright(const QImage& stored, ImageOrientation orientation)
{
    const OrientationTransform t = uprightTransform(orientation);
    if (stored.isNull() || (!t.transpose && !t.flipX && !t.flipY))
        return stored;
    UprightPicture upright(stored.size(), orientation);
    upright.put(stored, 0);
    return upright.take();
}

bool turnUprightGivingBack(QImage& stored, QImage& upright, ImageOrientation orientation)
{
    const bool grey = stored.format() == QImage::Format_Grayscale8;
    if (stored.isNull() || (!grey && !isPlain32Bit(stored.format())) || upright.format() != stored.format()
        || upright.size() != uprightSize(stored.size(), orientation))
        return false;
    // Bands of about two megabytes: given back as they go, and each wide
    // enough in the turned picture to keep its rows' writes in cache.
    const int bandRows = std::max(1, int((qsizetype(2) << 20) / stored.bytesPerLine()));
    const OrientationTransform t = uprightTransform(orientation);
    uchar* const out = upright.bits();
    for (int first = 0; first < stored.height(); first += bandRows) {
        const int rows = std::min(bandRows, stored.height() - first);
        const QImage band(stored.constBits() + qsizetype(first) * stored.bytesPerLine(), stored.width(), rows,
                          stored.bytesPerLine(), stored.format());
        remapBand(band, first, out, upright.bytesPerLine(), upright.size(), t);
        releaseImageRows(stored, first, first + rows);
    }
    takeMetadata(upright, stored, t);
    stored = QImage();
    return true;
}

UprightPicture::UprightPicture(QSize stored, ImageOrientation orientation) : stored_(stored), orientation_(orientation)
{}

QImage UprightPicture::source(const QImage& band, int firstRow) const
{
    if (band.isNull() || band.width() != stored_.width() || firstRow < 0 || band.height() > stored_.height() - firstRow)
        return {};
    const bool grey = band.format() == QImage::Format_Grayscale8;
    return grey || isPlain32Bit(band.format()) ? band : band.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The picture for bands like this one, which also gives it its colour space and density.
bool UprightPicture::makePicture(const QImage& like)
{
    if (upright_.isNull()) {
        upright_ = newImageBuffer(uprightSize(stored_, orientation_), like.format());
        takeMetadata(upright_, like, uprightTransform(orientation_));
        pixels_ = upright_.isNull() ? nullptr : upright_.bits();
        stride_ = upright_.bytesPerLine();
    }
    return pixels_ && upright_.format() == like.format();
}

void UprightPicture::turn(const QImage& band, int firstRow) const
{
    remapBand(band, firstRow, pixels_, stride_, uprightSize(stored_, orientation_), uprightTransform(orientation_));
}

bool UprightPicture::put(const QImage& band, int firstRow)
{
    const QImage src = source(band, firstRow);
    if (src.isNull() || !makePicture(src))
        return false;
    turn(src, firstRow);
    return true;
}

bool UprightPicture::putAtOnce(const QImage& band, int firstRow)
{
    const QImage src = source(band, firstRow);
    if (src.isNull())
        return false;
    {
        const std::lock_guard lock(making_);
        if (!makePicture(src))
            return false;
    }
    turn(src, firstRow);
    return true;
}

QImage UprightPicture::take() { return std::exchange(upright_, QImage()); }

namespace {

// Bands may wait while the first one has the whole picture's memory made
// (a tenth of a second for 24 megapixels), so that the decoder goes on; they
// hold at most this part of the picture's size.
constexpr qint64 kWaitingPart = 16;

} // namespace

UprightPictureOnThread::UprightPictureOnThread(QSize stored, ImageOrientation orientation,
                                               std::function<void(QImage&)> prepare)
    : picture_(stored, orientation), prepare_(std::move(prepare)),
      mostWaitingBytes_(qint64(stored.width()) * stored.height() * 4 / kWaitingPart)
{
    try {
        thread_ = std::thread([this] { turnBands(); });
    } catch (const std::system_error&) {
        // Without a thread, put turns each band itself.
    }
}

UprightPictureOnThread::~UprightPictureOnThread()
{
    {
        // Nobody takes the picture any more: the bands still waiting are dropped.
        const std::lock_guard lock(mutex_);
        failed_ = true;
    }
    finish();
}

bool UprightPictureOnThread::put(QImage band, int firstRow)
{
    if (!thread_.joinable()) {
        if (prepare_)
            prepare_(band);
        failed_ = failed_ || !picture_.put(band, firstRow);
        return !failed_;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return failed_ || waiting_.empty() || waitingBytes_ < mostWaitingBytes_; });
    if (failed_)
        return false;
    waitingBytes_ += band.sizeInBytes();
    waiting_.push_back({std::move(band), firstRow});
    changed_.notify_all();
    return true;
}

QImage UprightPictureOnThread::take()
{
    finish();
    return failed_ ? QImage() : picture_.take();
}

void UprightPictureOnThread::turnBands()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty())
            return;
        Band band = std::move(waiting_.front());
        waiting_.pop_front();
        waitingBytes_ -= band.rows.sizeInBytes();
        const bool failed = failed_;
        lock.unlock();
        bool put = false;
        if (!failed) {
            // Out of memory on this thread, the picture fails; the decode
            // falls back to a whole read, which says why.
            try {
                if (prepare_)
                    prepare_(band.rows);
                put = picture_.put(band.rows, band.firstRow);
            } catch (const std::bad_alloc&) {
            }
        }
        band.rows = QImage(); // its memory goes back before the next band is taken
        lock.lock();
        failed_ = failed_ || !put;
        changed_.notify_all();
    }
}

void UprightPictureOnThread::finish()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}
