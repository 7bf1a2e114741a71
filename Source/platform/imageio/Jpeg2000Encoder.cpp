/*
 * Writes a picture as a losslessly coded JP2 file, one tile at a time. The boxes go first, then a
 * gap of 8 bytes, then the codestream, which OpenJPEG sends through the stream callbacks; only
 * then is its length known and the gap filled with the codestream box's header. The device must
 * therefore be seekable, and empty at the start, since positions count from its beginning and the
 * length is taken from its size. A false result can leave a partly written device behind.
 */
#include "platform/imageio/Jpeg2000Encoder.h"

#include "platform/imageio/DeviceSink.h"
#include "platform/imageio/Jp2Boxes.h"
#include "platform/quartz/PixelRows.h"

#include <QThread>

#include <openjpeg.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Also bounds the sample buffer: a full tile of four components takes 4 MiB, however large the
// picture is.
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

// The codestream goes into the device after the boxes before it, which its
// offsets leave out.
struct CodestreamSink {
    // Borrowed, like the CodestreamSink itself in the stream's user data: both must outlive the
    // stream.
    DeviceSink& sink;
    qint64 start = 0;
};

CodestreamSink& sinkOf(void* user) { return *static_cast<CodestreamSink*>(user); }

OPJ_SIZE_T writeBytes(void* data, OPJ_SIZE_T count, void* user)
{
    // The library takes all bits set, its -1, as a failed write.
    return sinkOf(user).sink.write(static_cast<const char*>(data), qint64(count)) ? count : OPJ_SIZE_T(-1);
}

OPJ_OFF_T skipBytes(OPJ_OFF_T count, void* user)
{
    DeviceSink& sink = sinkOf(user).sink;
    // Relative to the present position, so start plays no part here, unlike in seekTo.
    return sink.seek(sink.device.pos() + count) ? count : -1;
}

OPJ_BOOL seekTo(OPJ_OFF_T offset, void* user)
{
    CodestreamSink& out = sinkOf(user);
    // The library counts from the first byte of the codestream: with start at 300, offset 0 lands
    // on byte 300 of the device.
    return out.sink.seek(out.start + offset);
}

void ignoreMessage(const char*, void*) {}

std::unique_ptr<opj_stream_t, StreamDeleter> makeStream(CodestreamSink& out)
{
    // OPJ_FALSE makes it an output stream, here with a buffer of 1 MiB.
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
    // A rate of 0 in the single layer asks for no loss, and the default parameters keep the
    // reversible wavelet this relies on.
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    // The colour transform mixes the first three components, so grey must go without it.
    parameters.tcp_mct = components >= 3 ? 1 : 0;
    const int side = std::min({width, height, kTileSize});
    // Counts resolutions, the full size included: a smaller side of 5 gives 3 (5, 3, 2), and 1024
    // would give 11 but is held to 6.
    parameters.numresolution = std::min(6, static_cast<int>(std::bit_width(static_cast<unsigned>(side))));
    // A picture within 1024 x 1024 is left as a single tile, which agrees with the one tile
    // writeTiles then counts.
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
    // The tile form of the call takes no picture extent, so it is set here; the origin stays at 0,
    // 0.
    image->x1 = static_cast<OPJ_UINT32>(width);
    image->y1 = static_cast<OPJ_UINT32>(height);
    if (alpha)
        image->comps[components - 1].alpha = 1;
    return image;
}

// One tile's samples, component after component, one byte each; its rows on all cores.
void prepareTile(const QImage& pixels, const QRect& tile, int components, std::vector<OPJ_BYTE>& samples)
{
    // Samples in one plane, and so the distance between the same pixel in two components. In a
    // tile of 3 x 2, plane is 6, and the pixel at row 1, column 1 has red at 4, green at 10 and
    // blue at 16.
    const std::size_t plane = std::size_t(tile.width()) * std::size_t(tile.height());
    samples.resize(plane * std::size_t(components));
    // The buffer has its full size before the bands start, and each row writes only its own places
    // in it, so the bands need no lock.
    forEachRowBand(tile.height(), tile.width(), [&](int first, int last) {
        for (int row = first; row < last; ++row) {
            const uchar* line = pixels.constScanLine(tile.top() + row);
            std::size_t i = std::size_t(row) * std::size_t(tile.width());
            if (components == 1) {
                std::memcpy(samples.data() + i, line + tile.left(), std::size_t(tile.width()));
                continue;
            }
            const auto* rgb = reinterpret_cast<const QRgb*>(line) + tile.left();
            for (int x = 0; x < tile.width(); ++x, ++i) {
                samples[i] = static_cast<OPJ_BYTE>(qRed(rgb[x]));
                samples[plane + i] = static_cast<OPJ_BYTE>(qGreen(rgb[x]));
                samples[2 * plane + i] = static_cast<OPJ_BYTE>(qBlue(rgb[x]));
                if (components == 4)
                    samples[3 * plane + i] = static_cast<OPJ_BYTE>(qAlpha(rgb[x]));
            }
        }
    });
}

bool writeTiles(opj_codec_t* codec, opj_stream_t* stream, const QImage& pixels, int components)
{
    // Rounded up: a width of 2500 gives 3 tiles.
    const int tilesX = (pixels.width() + kTileSize - 1) / kTileSize;
    const int tilesY = (pixels.height() + kTileSize - 1) / kTileSize;
    std::vector<OPJ_BYTE> samples;
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            // Clipped at the right and bottom edges: the third tile of a width of 2500 is 452
            // wide. prepareTile then resizes the buffer, so the size passed on matches the clipped
            // tile.
            const QRect tile = QRect(tx * kTileSize, ty * kTileSize, kTileSize, kTileSize).intersected(pixels.rect());
            prepareTile(pixels, tile, components, samples);
            if (!opj_write_tile(codec, static_cast<OPJ_UINT32>(ty * tilesX + tx), const_cast<OPJ_BYTE*>(samples.data()),
                                static_cast<OPJ_UINT32>(samples.size()), stream))
                return false;
        }
    }
    return true;
}

} // namespace

bool writeJpeg2000(const EncodeRequest& request, QIODevice& device, int threads)
{
    // An opaque picture gives the same pixels without its alpha component.
    const bool alpha = writesAlpha(request) && !isOpaque(request.image);
    const QImage pixels = encoderPixels(request.image, alpha);
    // Grey pixels go out as one component even when alpha was asked for, so the code below tests
    // the component count and not alpha.
    const int components = pixels.format() == QImage::Format_Grayscale8 ? 1 : (alpha ? 4 : 3);
    auto image = makeTiledImage(pixels.width(), pixels.height(), components, components == 4);
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_compress(OPJ_CODEC_J2K));
    if (!image || !codec)
        return false;
    opj_set_warning_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_error_handler(codec.get(), ignoreMessage, nullptr);
    opj_cparameters_t parameters = encoderParameters(pixels.width(), pixels.height(), components);
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()))
        return false;
    // Zero or a negative number means one thread for each core.
    opj_codec_set_threads(codec.get(), threads > 0 ? threads : QThread::idealThreadCount());

    DeviceSink sink{device};
    QByteArray boxes = jp2HeaderBoxes({pixels.width(), pixels.height(), components, request.dpiX, request.dpiY});
    if (request.metadata)
        boxes += jp2MetadataBoxes(*request.metadata);
    // Leaves room for the codestream box's header, whose length field cannot be filled in yet.
    if (!sink.write(boxes.constData(), boxes.size()) || !sink.seek(boxes.size() + 8))
        return false;
    CodestreamSink out{sink, boxes.size() + 8};
    auto stream = makeStream(out);
    // The library needs this order: start, every tile, end. The first failure stops the chain.
    if (!stream || !opj_start_compress(codec.get(), image.get(), stream.get())
        || !writeTiles(codec.get(), stream.get(), pixels, components) || !opj_end_compress(codec.get(), stream.get()))
        return false;
    stream.reset();
    // Right only while the codestream is the last thing in the device.
    const qint64 codestream = device.size() - out.start;
    // The box length is a 32-bit number that includes the 8 bytes of its header, so the codestream
    // must leave room for them.
    if (sink.failed || codestream > qint64(UINT32_MAX) - 8)
        return false;
    const QByteArray codestreamBox = jp2CodestreamBoxHeader(quint32(codestream));
    // Goes back to fill the gap, then leaves the position at the end of the file.
    return sink.seek(boxes.size()) && sink.write(codestreamBox.constData(), codestreamBox.size())
           && sink.seek(device.size());
}
