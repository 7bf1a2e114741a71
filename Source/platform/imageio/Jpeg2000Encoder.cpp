#include "platform/imageio/Jpeg2000Encoder.h"

#include "platform/imageio/Jp2Boxes.h"

#include <QThread>

#include <openjpeg.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTileSize = 1024;

struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

// The output stream: OpenJPEG seeks back to fill in box lengths.
struct OutputBuffer {
    QByteArray bytes;
    qint64 position = 0;

    void ensureSize(qint64 size)
    {
        if (bytes.size() < size)
            bytes.resize(size, '\0');
    }
};

OPJ_SIZE_T writeBytes(void* data, OPJ_SIZE_T count, void* user)
{
    auto* out = static_cast<OutputBuffer*>(user);
    out->ensureSize(out->position + static_cast<qint64>(count));
    std::memcpy(out->bytes.data() + out->position, data, count);
    out->position += static_cast<qint64>(count);
    return count;
}

OPJ_OFF_T skipBytes(OPJ_OFF_T count, void* user)
{
    auto* out = static_cast<OutputBuffer*>(user);
    out->position += count;
    out->ensureSize(out->position);
    return count;
}

OPJ_BOOL seekTo(OPJ_OFF_T offset, void* user)
{
    auto* out = static_cast<OutputBuffer*>(user);
    out->position = offset;
    out->ensureSize(offset);
    return OPJ_TRUE;
}

void ignoreMessage(const char*, void*) {}

std::unique_ptr<opj_stream_t, StreamDeleter> makeStream(OutputBuffer& out)
{
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(1 << 20, OPJ_FALSE));
    if (!stream)
        return stream;
    opj_stream_set_user_data(stream.get(), &out, nullptr);
    opj_stream_set_write_function(stream.get(), writeBytes);
    opj_stream_set_skip_function(stream.get(), skipBytes);
    opj_stream_set_seek_function(stream.get(), seekTo);
    return stream;
}

// Lossless coding; as many wavelet levels as the smaller side allows, at most 6.
opj_cparameters_t encoderParameters(int width, int height, int components)
{
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    parameters.tcp_mct = components >= 3 ? 1 : 0;
    const int side = std::min({width, height, kTileSize});
    parameters.numresolution = std::min(6, static_cast<int>(std::bit_width(static_cast<unsigned>(side))));
    if (width > kTileSize || height > kTileSize) {
        parameters.tile_size_on = OPJ_TRUE;
        parameters.cp_tdx = kTileSize;
        parameters.cp_tdy = kTileSize;
    }
    return parameters;
}

std::unique_ptr<opj_image_t, ImageDeleter> makeTiledImage(int width, int height, int components, bool alpha)
{
    std::vector<opj_image_cmptparm_t> parameters(static_cast<std::size_t>(components));
    for (auto& p : parameters) {
        std::memset(&p, 0, sizeof p);
        p.dx = p.dy = 1;
        p.w = static_cast<OPJ_UINT32>(width);
        p.h = static_cast<OPJ_UINT32>(height);
        p.prec = 8;
    }
    std::unique_ptr<opj_image_t, ImageDeleter> image(opj_image_tile_create(
        static_cast<OPJ_UINT32>(components), parameters.data(), components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB));
    if (!image)
        return image;
    image->x1 = static_cast<OPJ_UINT32>(width);
    image->y1 = static_cast<OPJ_UINT32>(height);
    if (alpha)
        image->comps[components - 1].alpha = 1;
    return image;
}

// One tile's samples, component after component, one byte each.
std::vector<OPJ_BYTE> tileSamples(const QImage& pixels, const QRect& tile, int components)
{
    std::vector<OPJ_BYTE> samples(static_cast<std::size_t>(tile.width()) * tile.height() * components);
    const std::size_t plane = static_cast<std::size_t>(tile.width()) * tile.height();
    std::size_t i = 0;
    for (int y = tile.top(); y <= tile.bottom(); ++y) {
        const uchar* line = pixels.constScanLine(y);
        for (int x = tile.left(); x <= tile.right(); ++x, ++i) {
            if (components == 1) {
                samples[i] = line[x];
                continue;
            }
            const QRgb rgb = reinterpret_cast<const QRgb*>(line)[x];
            samples[i] = static_cast<OPJ_BYTE>(qRed(rgb));
            samples[plane + i] = static_cast<OPJ_BYTE>(qGreen(rgb));
            samples[2 * plane + i] = static_cast<OPJ_BYTE>(qBlue(rgb));
            if (components == 4)
                samples[3 * plane + i] = static_cast<OPJ_BYTE>(qAlpha(rgb));
        }
    }
    return samples;
}

bool writeTiles(opj_codec_t* codec, opj_stream_t* stream, const QImage& pixels, int components)
{
    const int tilesX = (pixels.width() + kTileSize - 1) / kTileSize;
    const int tilesY = (pixels.height() + kTileSize - 1) / kTileSize;
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const QRect tile = QRect(tx * kTileSize, ty * kTileSize, kTileSize, kTileSize).intersected(pixels.rect());
            const std::vector<OPJ_BYTE> samples = tileSamples(pixels, tile, components);
            if (!opj_write_tile(codec, static_cast<OPJ_UINT32>(ty * tilesX + tx), const_cast<OPJ_BYTE*>(samples.data()),
                                static_cast<OPJ_UINT32>(samples.size()), stream))
                return false;
        }
    }
    return true;
}

} // namespace

EncodedBytes encodeJpeg2000(const EncodeRequest& request)
{
    const QImage pixels = encoderPixels(request.image, writesAlpha(request));
    const int components = pixels.format() == QImage::Format_Grayscale8 ? 1 : (writesAlpha(request) ? 4 : 3);
    auto image = makeTiledImage(pixels.width(), pixels.height(), components, components == 4);
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_compress(OPJ_CODEC_JP2));
    OutputBuffer out;
    auto stream = makeStream(out);
    if (!image || !codec || !stream)
        return std::nullopt;
    opj_set_warning_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_error_handler(codec.get(), ignoreMessage, nullptr);
    opj_cparameters_t parameters = encoderParameters(pixels.width(), pixels.height(), components);
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()))
        return std::nullopt;
    opj_codec_set_threads(codec.get(), QThread::idealThreadCount());
    if (!opj_start_compress(codec.get(), image.get(), stream.get())
        || !writeTiles(codec.get(), stream.get(), pixels, components) || !opj_end_compress(codec.get(), stream.get()))
        return std::nullopt;
    stream.reset();
    return appendToJp2Header(out.bytes, jp2ResolutionBox(request.dpiX, request.dpiY));
}
