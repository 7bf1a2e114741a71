// Any bytes through the image source: header, properties and pixels.

#include "platform/imageio/CGImageSource.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QImageReader::setAllocationLimit(256);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CGImageSourceRef source =
        CGImageSourceCreateWithData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (CGImageSourceGetCount(source) > 0) {
        (void)CGImageSourceCopyPropertiesAtIndex(source, 0);
        (void)CGImageSourceCreateImageAtIndex(source, 0);
    }
    return 0;
}
