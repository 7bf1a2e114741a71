// JPEG 2000 (JP2 files and bare codestreams) through OpenJPEG, from memory.

#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/UTType.h"

#include <openjpeg.h>

#include <QColorSpace>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Borrows the bytes, which must outlive the stream. The callbacks keep position between 0 and the
// size, both included.
struct MemoryStream {
    const QByteArray* data;
    qsizetype position = 0;
};

// OpenJPEG takes -1, not 0, as the end of the data. Near the end a call gives the fewer bytes that
// are left.
OPJ_SIZE_T readBytes(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    const qsizetype left = s->data->size() - s->position;
    if (left <= 0)
        return static_cast<OPJ_SIZE_T>(-1);
    const auto n = std::min<qsizetype>(left, static_cast<qsizetype>(count));
    std::memcpy(buffer, s->data->constData() + s->position, static_cast<std::size_t>(n));
    s->position += n;
    return static_cast<OPJ_SIZE_T>(n);
}

OPJ_OFF_T skipBytes(OPJ_OFF_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // Stops at either end of the data and reports the distance really moved: a skip of 50 with 10
    // bytes left returns 10, and a skip backwards is negative.
    const qsizetype target = std::clamp<qsizetype>(s->position + count, 0, s->data->size());
    const OPJ_OFF_T skipped = target - s->position;
    s->position = target;
    return skipped;
}

OPJ_BOOL seekTo(OPJ_OFF_T offset, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // An offset equal to the size is valid and leaves nothing to read. A refused seek does not
    // move the position.
    if (offset < 0 || offset > s->data->size())
        return OPJ_FALSE;
    s->position = offset;
    return OPJ_TRUE;
}

void ignoreMessage(const char*, void*) {}

// The library says that it ran out of memory only in words, each with "memory".
void noteMemoryShort(const char* message, void* memoryShort)
{
    if (std::strstr(message, "memory"))
        static_cast<std::atomic<bool>*>(memoryShort)->store(true);
}

std::optional<OPJ_CODEC_FORMAT> codecFor(const QByteArray& d)
{
    // The length is spelled out because the signature starts with zero bytes: as a C string it
    // would be empty, and every input starts with an empty string.
    if (d.startsWith(QByteArray("\x00\x00\x00\x0CjP  \x0D\x0A\x87\x0A", 12)))
        return OPJ_CODEC_JP2;
    if (d.startsWith("\xFF\x4F\xFF\x51"))
        return OPJ_CODEC_J2K;
    return std::nullopt;
}

struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};

// One component sample scaled to 8 bits.
inline int sample8(const opj_image_comp_t& c, int x, int y)
{
    // A component may be stored at a lower resolution than the picture: with dx 2, column 5 reads
    // sample 2. The lower bound of 1 prevents a division by zero.
    const OPJ_UINT32 cx = static_cast<OPJ_UINT32>(x) / std::max<OPJ_UINT32>(1, c.dx);
    const OPJ_UINT32 cy = static_cast<OPJ_UINT32>(y) / std::max<OPJ_UINT32>(1, c.dy);
    // Coordinates past the component's last row or column repeat that row or column.
    // componentsUsable has to pass first, since w - 1 and h - 1 would wrap for an empty component.
    int v = c.data[std::min(cy, c.h - 1) * c.w + std::min(cx, c.w - 1)];
    // Signed samples are centred on zero, so half the range is added: at 8 bits, -128 becomes 0.
    if (c.sgnd)
        v += 1 << (c.prec - 1);
    // Deeper samples lose their low bits (12-bit 4095 >> 4 is 255); shallower ones are stretched
    // to the full range (4-bit 10 * 255 / 15 is 170).
    if (c.prec > 8)
        v >>= (c.prec - 8);
    else if (c.prec < 8)
        v = v * 255 / ((1 << c.prec) - 1);
    return std::clamp(v, 0, 255);
}

bool componentsUsable(const opj_image_t& image)
{
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
        const opj_image_comp_t& c = image.comps[i];
        // A precision of 1 to 31 keeps the shifts in sample8 within an int, and the other tests
        // keep its index inside real data.
        if (!c.data || c.w == 0 || c.h == 0 || c.prec < 1 || c.prec > 31)
            return false;
    }
    return image.numcomps >= 1;
}

QImage toQImage(const opj_image_t& image, int width, int height)
{
    const OPJ_UINT32 n = image.numcomps;
    // One component is grey, two are grey and alpha, three are colour, and from four on the fourth
    // is alpha and any further ones are ignored.
    const bool grey = n < 3;
    const bool alpha = n == 2 || n >= 4;
    QImage out = ImageDecoderNewPicture(QSize(width, height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const bool ycc = image.color_space == OPJ_CLRSPC_SYCC && !grey;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int r = sample8(image.comps[0], x, y);
            int g = grey ? r : sample8(image.comps[1], x, y);
            int b = grey ? r : sample8(image.comps[2], x, y);
            if (ycc) {
                // g and b hold the two chroma samples at this point, so they are copied before the
                // results overwrite them. With luma 100 and a third sample of 228, cr is 100 and
                // red becomes 240.
                const double cb = g - 128.0, cr = b - 128.0, luma = r;
                r = std::clamp(static_cast<int>(luma + 1.402 * cr), 0, 255);
                g = std::clamp(static_cast<int>(luma - 0.344136 * cb - 0.714136 * cr), 0, 255);
                b = std::clamp(static_cast<int>(luma + 1.772 * cb), 0, 255);
            }
            const int a = alpha ? sample8(image.comps[n == 2 ? 1 : 3], x, y) : 255;
            row[x] = qRgba(r, g, b, a);
        }
    }
    // Setting the colour space only labels the picture; the pixel values stay as decoded.
    if (image.icc_profile_buf && image.icc_profile_len > 0)
        out.setColorSpace(QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char*>(image.icc_profile_buf),
                                                                 static_cast<qsizetype>(image.icc_profile_len))));
    return out;
}

// The library's function wants the address of a pointer so that it can clear it; the deleter's own
// parameter serves for that.
struct InfoDeleter {
    void operator()(opj_codestream_info_v2_t* i) const { opj_destroy_cstr_info(&i); }
};

// One pass of the library over the data: the header on opening, the pixels once.
class Decompression {
public:
    // Each step that fails returns early and leaves image_ null, which opened() reports. The other
    // methods need an opened pass, as they use image_ or the codec without a test. The library
    // keeps pointers to memory_ and memoryShort_, so the object has to stay where it was built.
    Decompression(const QByteArray& data, OPJ_CODEC_FORMAT format) : memory_{&data}
    {
        codec_.reset(opj_create_decompress(format));
        if (!codec_)
            return;
        opj_set_error_handler(codec_.get(), noteMemoryShort, &memoryShort_);
        opj_set_warning_handler(codec_.get(), ignoreMessage, nullptr);
        opj_set_info_handler(codec_.get(), ignoreMessage, nullptr);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (!opj_setup_decoder(codec_.get(), &parameters))
            return;
        opj_codec_set_threads(codec_.get(), std::max(1, QThread::idealThreadCount()));
        stream_.reset(opj_stream_create(64 * 1024, OPJ_TRUE));
        if (!stream_)
            return;
        // No free function is given, because memory_ belongs to this object and not to the
        // library.
        opj_stream_set_user_data(stream_.get(), &memory_, nullptr);
        // A custom stream cannot tell its own length, and the library uses it to judge how many
        // bytes are left.
        opj_stream_set_user_data_length(stream_.get(), static_cast<OPJ_UINT64>(data.size()));
        opj_stream_set_read_function(stream_.get(), readBytes);
        opj_stream_set_skip_function(stream_.get(), skipBytes);
        opj_stream_set_seek_function(stream_.get(), seekTo);
        opj_image_t* image = nullptr;
        if (!opj_read_header(stream_.get(), codec_.get(), &image)) {
            opj_image_destroy(image);
            return;
        }
        image_.reset(image);
        // The sides are unsigned on the grid, so one above 2^31 - 1 turns negative as an int;
        // isEmpty() refuses it along with zero.
        if (image->numcomps < 1 || size().isEmpty())
            image_.reset();
    }

    bool opened() const { return image_ != nullptr; }
    const opj_image_t& header() const { return *image_; }
    // Of the whole picture, on the reference grid.
    QSize size() const { return QSize(int(image_->x1 - image_->x0), int(image_->y1 - image_->y0)); }

    // The library decodes a whole picture into 32-bit samples of each
    // component. A header may claim more than 64 bits hold: that counts as
    // the most there is.
    qint64 sampleBytes() const
    {
        constexpr qint64 kMost = std::numeric_limits<qint64>::max();
        qint64 bytes = 0;
        for (OPJ_UINT32 c = 0; c < image_->numcomps; ++c) {
            const quint64 samples = quint64(image_->comps[c].w) * quint64(image_->comps[c].h);
            // Testing by division before adding keeps the multiplication and the sum from
            // overflowing. Three components of 1000 x 1000 samples come to 12,000,000 bytes.
            if (samples > quint64(kMost - bytes) / sizeof(OPJ_INT32))
                return kMost;
            bytes += qint64(samples * sizeof(OPJ_INT32));
        }
        return bytes;
    }

    // Resolution levels every component has: the most the picture halves by.
    OPJ_UINT32 reductions() const
    {
        std::unique_ptr<opj_codestream_info_v2_t, InfoDeleter> info(opj_get_cstr_info(codec_.get()));
        if (!info || !info->m_default_tile_info.tccp_info)
            return 0;
        // Only a starting value for the minimum. Components with 6 and 4 resolutions give 4, one
        // of which is the full size, so the picture halves 3 times.
        OPJ_UINT32 levels = 33;
        for (OPJ_UINT32 c = 0; c < info->nbcomps; ++c)
            levels = std::min(levels, info->m_default_tile_info.tccp_info[c].numresolutions);
        return levels > 0 ? levels - 1 : 0;
    }

    // The picture halved `halvings` times; null when the library gives up.
    QImage decode(OPJ_UINT32 halvings)
    {
        // The factor has to be set after the header is read and before the decode starts.
        if (halvings > 0 && !opj_set_decoded_resolution_factor(codec_.get(), halvings))
            return {};
        if (!opj_decode(codec_.get(), stream_.get(), image_.get())
            || !opj_end_decompress(codec_.get(), stream_.get())) {
            // The return value does not say why a decode failed. The flag set by the error handler
            // separates a shortage of memory, which is thrown, from damaged data, which gives a
            // null picture.
            if (memoryShort_)
                throw std::bad_alloc();
            return {};
        }
        if (!componentsUsable(*image_))
            return {};
        // Both edges are halved on the reference grid, rounding up, and then subtracted, because
        // the offset changes the result: edges 1 and 10 halved once give 5 - 1 = 4, while a width
        // of 9 halved alone would give 5. The sum is done in 64 bits so that an edge near 2^32
        // does not wrap.
        const auto reduced = [halvings](OPJ_UINT32 from, OPJ_UINT32 to) {
            const auto ceilHalved = [halvings](OPJ_UINT32 v) {
                return int((std::uint64_t(v) + (1ull << halvings) - 1) >> halvings);
            };
            return ceilHalved(to) - ceilHalved(from);
        };
        return toQImage(*image_, reduced(image_->x0, image_->x1), reduced(image_->y0, image_->y1));
    }

private:
    // Members are destroyed in reverse order, so the image, the stream and the codec go before the
    // memory and the flag that the library points to.
    MemoryStream memory_;
    std::atomic<bool> memoryShort_ = false; // told from the library's threads
    std::unique_ptr<opj_codec_t, CodecDeleter> codec_;
    std::unique_ptr<opj_stream_t, StreamDeleter> stream_;
    std::unique_ptr<opj_image_t, ImageDeleter> image_;
};

// The most halvings of size that still cover atLeast.
OPJ_UINT32 halvingsCovering(QSize size, QSize atLeast, OPJ_UINT32 most)
{
    // 4000 x 3000 for at least 1000 x 700 gives 2: the second halving leaves 1000 x 750, and a
    // third would leave a width of 500. A side that rounds up still counts, as in the decode
    // itself.
    OPJ_UINT32 halvings = 0;
    const auto halved = [](int side, OPJ_UINT32 times) { return (std::int64_t(side) + (1ll << times) - 1) >> times; };
    while (halvings < most && halved(size.width(), halvings + 1) >= atLeast.width()
           && halved(size.height(), halvings + 1) >= atLeast.height())
        ++halvings;
    return halvings;
}

// Building the decoder parses the header at once and keeps that pass for the first read(), which
// uses it up; later reads open a new one. readReduced() opens its own each time, so a preview
// leaves the kept pass ready for the full picture.
class Jpeg2000Decoder : public ImageDecoder {
public:
    Jpeg2000Decoder(const QByteArray& data, OPJ_CODEC_FORMAT format)
        : data_(data), format_(format), opened_(std::make_unique<Decompression>(data_, format_))
    {
        if (!opened_->opened())
            return;
        const opj_image_t& image = opened_->header();
        ImageHeader h;
        h.size = opened_->size();
        h.type = kUTTypeJPEG2000;
        h.grey = image.numcomps < 3;
        h.hasAlpha = image.numcomps == 2 || image.numcomps >= 4;
        // Describes the file by its first component alone; the pixels read come out at 8 bits a
        // channel either way.
        h.depth = image.comps[0].prec > 8 ? 16 : 8;
        h.workingBytes = opened_->sampleBytes();
        header_ = h;
    }

    std::optional<ImageHeader> header() override { return header_; }

    QImage read() override
    {
        // A pass decodes once: the header's pass serves the first read.
        std::unique_ptr<Decompression> d =
            opened_ ? std::move(opened_) : std::make_unique<Decompression>(data_, format_);
        return d->opened() ? d->decode(0) : QImage();
    }

    // The library decodes only the resolution levels the size needs.
    QImage readReduced(QSize atLeast) override
    {
        Decompression d(data_, format_);
        if (!d.opened())
            return {};
        const OPJ_UINT32 halvings = halvingsCovering(d.size(), atLeast, d.reductions());
        // With no halving this would be a full decode, so null leaves that work to read().
        return halvings > 0 ? d.decode(halvings) : QImage();
    }

private:
    // Must stay declared before opened_, whose pass reads from this member and is built from it in
    // the initialiser list.
    QByteArray data_;
    OPJ_CODEC_FORMAT format_;
    std::unique_ptr<Decompression> opened_;
    std::optional<ImageHeader> header_;
};

} // namespace

bool ImageDataIsJpeg2000(const QByteArray& data) { return codecFor(data).has_value(); }

std::unique_ptr<ImageDecoder> Jpeg2000DecoderCreate(const QByteArray& data)
{
    const auto format = codecFor(data);
    if (!format)
        return nullptr;
    auto decoder = std::make_unique<Jpeg2000Decoder>(data, *format);
    // A right signature is not enough: a header that cannot be read leaves header_ empty, and the
    // caller gets no decoder.
    return decoder->header() ? std::move(decoder) : nullptr;
}
