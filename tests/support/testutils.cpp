/*
 * Gives tests their files, guards, pictures and measurements. The guard objects change
 * process-wide state in the constructor and put the old state back in the destructor, so nested
 * ones must end in reverse order. The picture makers are deterministic, which lets a test compute
 * the expected pixels again. The context helpers copy premultiplied pixels into a bitmap context,
 * run a kernel on it and read the pixels back in the same row order.
 */
#include "support/testutils.h"

#include "platform/core/FileContents.h"
#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <random>

#include <sys/resource.h>

namespace testsupport {

QString fixturePath(const QString& name)
{
    const QString root = qEnvironmentVariable("LUMAVISTA_TEST_DATA", QStringLiteral(LUMAVISTA_TEST_DATA_DEFAULT));
    return QDir(root).filePath(name);
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

void putEnvironmentVariable(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

EnvironmentVariable::EnvironmentVariable(const char* name, const std::optional<QByteArray>& value) : name_(name)
{
    // qgetenv answers an empty array for an unset variable too, so this check is what lets the
    // destructor tell "unset it" from "set it to nothing".
    if (qEnvironmentVariableIsSet(name))
        old_ = qgetenv(name);
    putEnvironmentVariable(name, value);
}

EnvironmentVariable::~EnvironmentVariable() { putEnvironmentVariable(name_, old_); }

QByteArray randomBytes(qsizetype count)
{
    // The fixed seed makes every call give the same sequence, so a shorter result is a prefix of a
    // longer one.
    std::mt19937 generator(7);
    QByteArray bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

bool putFileContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Opening truncates an existing file; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Sandbox::Sandbox() = default;

AllocationLimit::AllocationLimit(int megabytes) : saved_(QImageReader::allocationLimit())
{
    // The limit belongs to the whole process, not to one reader.
    QImageReader::setAllocationLimit(megabytes);
}

AllocationLimit::~AllocationLimit() { QImageReader::setAllocationLimit(saved_); }

PixelMemoryRefused::PixelMemoryRefused(std::function<bool(std::size_t bytes)> refusal)
    : saved_(installPixelMemoryRefusal(std::move(refusal)))
{}

PixelMemoryRefused::~PixelMemoryRefused() { installPixelMemoryRefusal(std::move(saved_)); }

FileMemoryRefused::FileMemoryRefused(std::function<bool(qint64 bytes)> refusal)
    : saved_(installFileMemoryRefusal(std::move(refusal)))
{}

FileMemoryRefused::~FileMemoryRefused() { installFileMemoryRefusal(std::move(saved_)); }

void limitAddressSpaceToWhatIsMappedAnd(std::uint64_t more)
{
    // Empty tasks, twice as many as the loop has threads, run before the measurement, so that what
    // the loop maps for its threads is counted as mapped and not taken out of more.
    forEachPixelTask(std::size_t(pixelLoopThreads()) * 2, [](std::size_t) {});
    const QByteArray status = fileContents(QStringLiteral("/proc/self/status"));
    const qsizetype at = status.indexOf("VmSize:") + 7;
    // The kernel reports the size in kB: a line with "20480 kB" gives 20971520 bytes.
    const rlim_t mapped =
        status.mid(at, status.indexOf('\n', at) - at).trimmed().split(' ').value(0).toULongLong() * 1024;
    // The hard limit is lowered too, and an unprivileged process cannot raise it again, so call
    // this only in a process that ends with the test.
    const rlimit limit{mapped + more, mapped + more};
    setrlimit(RLIMIT_AS, &limit);
}

XdgSandbox::XdgSandbox() : oldData_(qgetenv("XDG_DATA_HOME")), oldCache_(qgetenv("XDG_CACHE_HOME"))
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(file(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(file(QStringLiteral("cache"))));
}

XdgSandbox::~XdgSandbox()
{
    // An empty saved value is restored by unsetting. The XDG rules treat an empty variable like an
    // unset one, so the two need not be told apart here.
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("XDG_DATA_HOME", oldData_);
    restore("XDG_CACHE_HOME", oldCache_);
}

QImage gradientImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha rises from left to right: a width of 5 gives 0, 63, 127, 191 and 255. A single
            // column is opaque, which also avoids dividing by zero.
            const int alpha = width > 1 ? 255 * x / (width - 1) : 255;
            image.setPixel(x, y,
                           qRgba(255 * x / std::max(1, width - 1), 255 * y / std::max(1, height - 1),
                                 (x * 7 + y * 3) % 256, alpha));
        }
    }
    // The colours were written straight; premultiplying them turns the transparent left column
    // into zeros.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

// Calls visit with the absolute difference of each channel of each pixel,
// both images in the working format.
template <typename Visit>
void visitChannelDifferences(const QImage& a, const QImage& b, Visit visit)
{
    // The loops take their bounds from the first image alone, so callers must have checked that
    // the sizes agree.
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pa.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
        for (int x = 0; x < pa.width(); ++x) {
            visit(std::abs(qAlpha(ra[x]) - qAlpha(rb[x])));
            visit(std::abs(qRed(ra[x]) - qRed(rb[x])));
            visit(std::abs(qGreen(ra[x]) - qGreen(rb[x])));
            visit(std::abs(qBlue(ra[x]) - qBlue(rb[x])));
        }
    }
}

} // namespace

int maxChannelDifference(const QImage& a, const QImage& b)
{
    // Differing sizes answer -1, which no real difference can be.
    if (a.size() != b.size())
        return -1;
    int worst = 0;
    visitChannelDifferences(a, b, [&](int difference) { worst = std::max(worst, difference); });
    return worst;
}

double meanChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    // The sizes are equal here, so both images are null; returning now avoids dividing zero by
    // zero.
    if (a.isNull())
        return 0;
    double total = 0;
    visitChannelDifferences(a, b, [&](int difference) { total += difference; });
    // Averages over channels, not pixels: in a 2 by 1 image, one channel off by 8 gives 8 / (4 *
    // 2) = 1.
    return total / (4.0 * a.width() * a.height());
}

CGImageRef solidPicture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // fill stores the value as it is, so a translucent colour must already be premultiplied.
    image.fill(colour);
    return CGImageCreateWithQImage(image);
}

QImage distinctPicture(int width, int height)
{
    // Up to 256 pixels a side, red alone identifies the column and green the row, so a shifted or
    // mirrored copy shows up. All pixels are opaque, so premultiplying would change nothing.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), 60 + (x * 7 + y * 13) % 100));
    return image;
}

QImage grainyPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps by definition, so the grain is the same everywhere. Pixel
            // (0, 0) hashes to 0x9e3779b9, and its top three bytes give red 158, green 55 and blue
            // 121.
            const quint32 hash = (quint32(x) * 2654435761u) ^ (quint32(y) * 40503u + 0x9e3779b9u);
            row[x] = qRgb(int(hash >> 24), int((hash >> 16) & 255), int((hash >> 8) & 255));
        }
    }
    return image;
}

QImage zonePlate(int width, int height, QImage::Format format)
{
    QImage plate(width, height, format);
    for (int y = 0; y < height; ++y) {
        uchar* row = plate.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Distances run from the image's centre to the pixel's centre, hence the half.
            const double dx = x + 0.5 - width / 2.0, dy = y + 0.5 - height / 2.0;
            // Rings get finer outwards: the phase advances by about 2 * pi * r / width per pixel,
            // so at the left and right edges, where r is width / 2, it reaches pi, the finest
            // pattern pixels can hold. The cosine maps to levels 0 to 255.
            const int level =
                int(std::lround(127.5 + 127.5 * std::cos(std::numbers::pi * (dx * dx + dy * dy) / width)));
            if (format == QImage::Format_Grayscale8)
                row[x] = uchar(level);
            else
                reinterpret_cast<QRgb*>(row)[x] = qRgb(level, level, level);
        }
    }
    return plate;
}

double levelDeviation(const QImage& image, const QRect& area)
{
    // Computes the standard deviation in one pass from the sum and the sum of squares. Half the
    // pixels at 0 and half at 255 give 127.5; a flat area gives 0. The area must be non-empty and
    // lie within the image.
    double sum = 0, squares = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double level =
                image.format() == QImage::Format_Grayscale8 ? image.constScanLine(y)[x] : qGreen(image.pixel(x, y));
            sum += level;
            squares += level * level;
        }
    }
    const double count = double(area.width()) * area.height();
    const double mean = sum / count;
    // Rounding can leave a flat area's variance slightly below zero, and its square root would
    // then be NaN.
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

bool colourWithinAlpha(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A premultiplied channel cannot exceed its alpha: red 200 at alpha 128 would stand
            // for a straight red of about 398.
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) > qAlpha(p))
                return false;
        }
    return true;
}

QImage solidImage(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

CGContextRef contextWithImage(const QImage& picture)
{
    CGContextRef context = CGBitmapContextCreate(nullptr, std::size_t(picture.width()), std::size_t(picture.height()),
                                                 8, 0, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    // Converted to the context's own pixel layout, so that whole rows can be copied; going row by
    // row allows for different strides.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (QImage* pixels = CGBitmapContextGetQImage(context))
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(pixels->scanLine(y), source.constScanLine(y), std::size_t(source.width()) * 4);
    return context;
}

CGContextRef whiteContext(int width, int height)
{
    CGContextRef context = CGBitmapContextCreate(nullptr, width, height, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                                 kCGImageAlphaPremultipliedFirst);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    // Opaque white is the background that inkBounds takes as empty.
    CGContextFillRect(context, CGRectMake(0, 0, width, height));
    return context;
}

CGContextRef pixelContext(int width, int height, const std::vector<QRgb>& premultiplied)
{
    CGContextRef context = CGBitmapContextCreate(nullptr, std::size_t(width), std::size_t(height), 8, 0,
                                                 CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    QImage& image = *CGBitmapContextGetQImage(context);
    // Words fill the context row by row: at width 3, word 5 lands at x 2, y 1. Surplus words are
    // ignored, and missing ones leave their pixels as created.
    for (std::size_t i = 0; i < premultiplied.size() && i < std::size_t(width) * std::size_t(height); ++i)
        image.setPixel(int(i % std::size_t(width)), int(i / std::size_t(width)), premultiplied[i]);
    return context;
}

std::vector<QRgb> contextPixels(CGContext* context)
{
    std::vector<QRgb> words;
    const QImage& image = *CGBitmapContextGetQImage(context);
    // The same order as pixelContext takes, so word i in and word i out are the same pixel.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            words.push_back(image.pixel(x, y));
    return words;
}

QImage imageAfterKernel(const std::function<void(CGContext*)>& kernel, const QImage& picture)
{
    CGContextRef context = contextWithImage(picture);
    kernel(context);
    // The deep copy keeps the result independent of the context's pixels.
    return CGBitmapContextGetQImage(context)->copy();
}

std::vector<QRgb> kernelApplied(const std::function<void(CGContext*)>& kernel, const std::vector<QRgb>& premultiplied)
{
    // The words form a single row, so a kernel that looks at neighbours finds them only to the
    // left and right.
    CGContextRef c = pixelContext(int(premultiplied.size()), 1, premultiplied);
    kernel(c);
    return contextPixels(c);
}

QRect inkBounds(const QImage& image)
{
    // Stays null when every pixel is opaque white. Anything else counts as ink, a transparent
    // pixel included.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFFu)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

Rect qdRect(int left, int top, int right, int bottom)
{
    Rect r;
    SetRect(r, left, top, right, bottom);
    return r;
}

void expectRectNear(CGRect actual, CGRect expected, const std::string& what, double tolerance)
{
    // These checks do not stop the test, so one call reports every side that is off.
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance) << what << ": x";
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance) << what << ": y";
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance) << what << ": width";
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance) << what << ": height";
}

bool eventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const QDeadlineTimer until(deadline);
    // Wakes the loop to look again where no event tells of the change.
    QTimer look;
    look.start(10);
    // The condition is looked at before the deadline, so one that already holds succeeds even with
    // no time allowed.
    while (!condition()) {
        if (until.hasExpired())
            return false;
        // This call blocks until an event arrives; the timer above bounds that wait to about 10
        // ms, without which an idle loop might never see the deadline.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool isSentence(const QString& text)
{
    // The test for emptiness must come first, since front() needs at least one character.
    return !text.isEmpty() && text.front().isUpper() && text.endsWith(QLatin1Char('.'));
}

} // namespace testsupport
