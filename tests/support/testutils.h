#pragma once
// Shared test helpers: fixture paths, a sandbox folder, image comparison and
// generated test images.

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// A file under tests/data/.
QString fixturePath(const QString& name);

// A fresh folder removed when the object goes out of scope.
class Sandbox {
public:
    Sandbox();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// A sandbox that is also the user's data and cache location (XDG_DATA_HOME,
// XDG_CACHE_HOME) while it lives, so that support and hand-off folders are made
// inside it.
class XdgSandbox : public Sandbox {
public:
    XdgSandbox();
    ~XdgSandbox();
    XdgSandbox(const XdgSandbox&) = delete;
    XdgSandbox& operator=(const XdgSandbox&) = delete;

private:
    QByteArray oldData_;
    QByteArray oldCache_;
};

// An environment variable set to the value, or unset without one, while the
// object lives; as it was afterwards.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<QByteArray>& value);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// Qt's reader allocation limit, which every image intake keeps, for one
// test; restored however it ends.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int saved_;
};

// Pixel memory that runs out, for one test (ImageBuffer.h's seam): each
// buffer the refusal refuses, by its bytes, is null; every one without one.
class PixelMemoryRefused {
public:
    explicit PixelMemoryRefused(std::function<bool(std::size_t bytes)> refusal = [](std::size_t) { return true; });
    ~PixelMemoryRefused();
    PixelMemoryRefused(const PixelMemoryRefused&) = delete;
    PixelMemoryRefused& operator=(const PixelMemoryRefused&) = delete;

private:
    std::function<bool(std::size_t)> saved_;
};

// Memory for a file's bytes that runs out, for one test (FileContents.h's
// seam): each room for bytes that the refusal refuses, by its size, cannot be had.
class FileMemoryRefused {
public:
    explicit FileMemoryRefused(std::function<bool(qint64 bytes)> refusal);
    ~FileMemoryRefused();
    FileMemoryRefused(const FileMemoryRefused&) = delete;
    FileMemoryRefused& operator=(const FileMemoryRefused&) = delete;

private:
    std::function<bool(qint64)> saved_;
};

// Limits this process's address space (ulimit -v) to what it has mapped now
// and `more` bytes, with the pixel loops' threads started first; for a death
// test's child, which the limit outlives.
void limitAddressSpaceToWhatIsMappedAnd(std::uint64_t more);

// An odd-sized gradient whose alpha varies along x (premultiplied working format).
QImage gradientImage(int width = 47, int height = 33);

// Largest difference of any channel of any pixel, compared in the working
// format; -1 when the sizes differ.
int maxChannelDifference(const QImage& a, const QImage& b);

// An opaque picture of one colour, as the data model holds pictures.
CGImageRef solidPicture(int width, int height, QRgb colour);

// A working bitmap context of width x height pixels, filled opaque white.
CGContextRef whiteContext(int width, int height);

// A working bitmap context of width x height pixels holding the premultiplied
// 0xAARRGGBB words, row by row from the top; and its words read back likewise.
CGContextRef pixelContext(int width, int height, const std::vector<QRgb>& premultiplied);
std::vector<QRgb> contextPixels(CGContext* context);
// The words of a one-row bitmap of these pixels after the kernel ran on it.
std::vector<QRgb> kernelApplied(const std::function<void(CGContext*)>& kernel, const std::vector<QRgb>& premultiplied);

// An opaque picture whose every pixel has a colour of its own (red along x, green along y).
QImage distinctPicture(int width = 16, int height = 16);
// An opaque picture of fine grain, which no coder packs small.
QImage grainyPicture(int width, int height);
// A zone plate: rings 127.5 + 127.5 cos(π r² / width) about the centre, whose
// frequency rises from nothing there to half a cycle a pixel at the left and
// right edges. Opaque grey in the working format, or 8-bit grey.
QImage zonePlate(int width, int height, QImage::Format format = QImage::Format_ARGB32_Premultiplied);
// The standard deviation of the levels in the area: of the green channel, or
// of the grey level of an 8-bit grey image.
double levelDeviation(const QImage& image, const QRect& area);

// A premultiplied ARGB picture of one colour (0xAARRGGBB, premultiplied).
QImage solidImage(int width, int height, QRgb colour);

// A working bitmap context holding a copy of the picture (converted to the working format).
CGContextRef contextWithImage(const QImage& picture);
// A copy of the picture's pixels after the kernel ran on a context holding them.
QImage imageAfterKernel(const std::function<void(CGContext*)>& kernel, const QImage& picture);

// Every colour byte of every pixel at most its alpha, as premultiplied pixels must be.
bool colourWithinAlpha(const QImage& image);

// The smallest rectangle of pixels (rows from the top) holding every pixel that
// is not opaque white; empty when there is none.
QRect inkBounds(const QImage& image);

// Mean absolute difference of the channels over all pixels, compared in the
// working format; -1 when the sizes differ. For lossy codecs.
double meanChannelDifference(const QImage& a, const QImage& b);

// Each of the rect's four numbers within the tolerance of the expected one;
// what names the case in a failure.
void expectRectNear(CGRect actual, CGRect expected, const std::string& what, double tolerance = 1e-9);

// A file's bytes; empty when it cannot be read.
QByteArray fileContents(const QString& path);
// Writes the bytes as the file's whole contents; false when that fails.
bool putFileContents(const QString& path, const QByteArray& bytes);
// Bytes of every value, the same for the same count in every run.
QByteArray randomBytes(qsizetype count);

// An integer rectangle of the older interfaces, from its edges.
Rect qdRect(int left, int top, int right, int bottom);

// Runs the event loop until the condition holds, for state that another
// process or thread brings about; false when it still does not after a
// deadline far beyond any honest wait.
bool eventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(30));

// A reason the user reads in an alert: a sentence, with a capital letter first
// and a full stop last.
bool isSentence(const QString& text);

} // namespace testsupport

// Failing comparisons of QStrings print their text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
