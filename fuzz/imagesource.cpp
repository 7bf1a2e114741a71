// Any bytes through the image source: header, properties and pixels.

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <optional>

// The program never calls fontconfig; what Qt leaves there without a pointer
// to it is not the program's: part of the configuration it reads once, when
// it fills its font database, and (Qt 6.4) the patterns it matches to find a
// fallback font for text in another script, anew for each font.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// A fuzzed header claims huge sizes at once; filling such bitmaps would take
// the time from the parsers. The program's own bounds are tested elsewhere.
constexpr qint64 kMaxPixels = qint64(1) << 20;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // Megabytes: the decoders and the intake bounds refuse anything larger.
    QImageReader::setAllocationLimit(int(kMaxPixels * 4 >> 20));
    // Qt fills its font database once, the first time text is drawn: filled
    // here, before the first input, it is no input's work.
    (void)QFontDatabase::families();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CGImageSourceRef source =
        CGImageSourceCreateWithData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (CGImageSourceGetCount(source) == 0)
        return 0;
    const std::optional<QVariantMap> properties = CGImageSourceCopyPropertiesAtIndex(source, 0);
    const qint64 width = properties ? properties->value(kCGImagePropertyPixelWidth).toLongLong() : 0;
    const qint64 height = properties ? properties->value(kCGImagePropertyPixelHeight).toLongLong() : 0;
    if (width * height <= kMaxPixels)
        (void)CGImageSourceCreateImageAtIndex(source, 0);
    return 0;
}
