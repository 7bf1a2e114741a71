/*
 * Turns one image into a complete single-frame GIF in memory. encodeGif first settles the pixels,
 * then gives each one an index into a 256-entry palette, directly for grey and through giflib's
 * quantiser for colour. putImage sends palette and indices to giflib, which hands its output to
 * appendOutput. The same alpha flag has to reach the pixels, the quantiser and putImage, because
 * index 255 means transparent only when all three agree.
 */
#include "platform/imageio/GifEncoder.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

// GIF stores width and height as unsigned 16-bit numbers.
constexpr int kMaxSide = 65535;
constexpr GifByteType kTransparentIndex = 255;

// The indices lie row after row without padding. The palette keeps 256 entries even when fewer are
// used, since giflib makes colour maps only in powers of two.
struct IndexedImage {
    std::vector<GifByteType> indices;
    std::vector<GifColorType> palette = std::vector<GifColorType>(256, GifColorType{0, 0, 0});
};

IndexedImage greyIndices(const QImage& pixels)
{
    IndexedImage indexed;
    for (int level = 0; level < 256; ++level) {
        const auto v = static_cast<GifByteType>(level);
        indexed.palette[static_cast<std::size_t>(level)] = GifColorType{v, v, v};
    }
    indexed.indices.reserve(static_cast<std::size_t>(pixels.width()) * pixels.height());
    // Rows are copied one by one because QImage pads each scan line to four bytes: a row 5 pixels
    // wide takes 8.
    for (int y = 0; y < pixels.height(); ++y)
        indexed.indices.insert(indexed.indices.end(), pixels.constScanLine(y),
                               pixels.constScanLine(y) + pixels.width());
    return indexed;
}

std::optional<IndexedImage> quantisedIndices(const QImage& pixels, bool alpha)
{
    // The cast comes before the product, which can pass the range of int: 65535 x 65535 is over
    // four thousand million.
    const std::size_t count = static_cast<std::size_t>(pixels.width()) * pixels.height();
    std::vector<GifByteType> red(count), green(count), blue(count);
    std::size_t i = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x, ++i) {
            red[i] = static_cast<GifByteType>(qRed(line[x]));
            green[i] = static_cast<GifByteType>(qGreen(line[x]));
            blue[i] = static_cast<GifByteType>(qBlue(line[x]));
        }
    }
    IndexedImage indexed;
    indexed.indices.resize(count);
    // With alpha the quantiser may use indices 0 to 254 only, which leaves 255 free for
    // transparent pixels. It also writes the number of colours it used back into this variable.
    int colours = alpha ? 255 : 256;
    if (GifQuantizeBuffer(static_cast<unsigned>(pixels.width()), static_cast<unsigned>(pixels.height()), &colours,
                          red.data(), green.data(), blue.data(), indexed.indices.data(), indexed.palette.data())
        == GIF_ERROR)
        return std::nullopt;
    if (alpha) {
        i = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x, ++i) {
                // Alpha 127 becomes transparent and 128 stays opaque, as GIF has no levels
                // between.
                if (qAlpha(line[x]) < 128)
                    indexed.indices[i] = kTransparentIndex;
            }
        }
        indexed.palette[kTransparentIndex] = GifColorType{0, 0, 0};
    }
    return indexed;
}

// giflib takes a returned count other than length as a failed write.
int appendOutput(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

bool putImage(GifFileType* gif, const IndexedImage& indexed, int width, int height, bool alpha)
{
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(256, indexed.palette.data()));
    if (!map || EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_ERROR)
        return false;
    // The control extension applies to the image that follows it, so it must precede the image
    // descriptor.
    if (alpha) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = kTransparentIndex;
        GifByteType extension[4];
        const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_ERROR)
            return false;
    }
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return false;
    for (int y = 0; y < height; ++y) {
        auto* row = const_cast<GifPixelType*>(indexed.indices.data() + static_cast<std::size_t>(y) * width);
        if (EGifPutLine(gif, row, width) == GIF_ERROR)
            return false;
    }
    return true;
}

} // namespace

EncodedBytes encodeGif(const EncodeRequest& request)
{
    const bool alpha = writesAlpha(request);
    const QImage pixels = encoderPixels(request.image, alpha);
    if (pixels.width() > kMaxSide || pixels.height() > kMaxSide)
        return std::nullopt;
    const std::optional<IndexedImage> indexed =
        pixels.format() == QImage::Format_Grayscale8 ? greyIndices(pixels) : quantisedIndices(pixels, alpha);
    if (!indexed)
        return std::nullopt;

    // Declared before gif so that it is destroyed after it: closing on an early return may still
    // append here.
    QByteArray bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, appendOutput, &error));
    if (!gif)
        return std::nullopt;
    // The control extension belongs to GIF89a, and the version is written with the screen
    // descriptor, so it is set first.
    EGifSetGifVersion(gif.get(), true);
    if (!putImage(gif.get(), *indexed, pixels.width(), pixels.height(), alpha))
        return std::nullopt;
    // Closing writes the trailer and can fail, so it is done here where the result is seen;
    // release() keeps the deleter from closing a second time.
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR)
        return std::nullopt;
    return bytes;
}
