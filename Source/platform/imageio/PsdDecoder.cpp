// Photoshop files (PSD and PSB): the flattened composite image only, in
// bitmap, grey, indexed, RGB, CMYK and duotone modes at 1, 8 or 16 bits.
// Every offset and count is checked against the data.

#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/UTType.h"

#include <QColorSpace>
#include <QtEndian>

#include <vector>

namespace {

enum ColorMode { Bitmap = 0, Grayscale = 1, Indexed = 2, RGB = 3, CMYK = 4, Duotone = 8 };

// A big-endian cursor with a sticky failure flag: once a seek, skip or take goes out of range,
// ok() stays false and take() returns null. be() then gives 0, so callers can chain several reads
// and test ok() once at the end.
class Reader {
public:
    explicit Reader(const QByteArray& d) : d_(d) {}
    bool ok() const { return ok_; }
    qsizetype pos() const { return pos_; }
    qsizetype left() const { return d_.size() - pos_; }
    void seek(qsizetype at)
    {
        if (at < 0 || at > d_.size())
            ok_ = false;
        else
            pos_ = at;
    }
    void skip(quint64 n)
    {
        // Compared as unsigned 64-bit before the cast, so an eight-byte PSB length beyond the data
        // fails here instead of turning negative.
        if (n > static_cast<quint64>(left()))
            ok_ = false;
        else
            pos_ += static_cast<qsizetype>(n);
    }
    const uchar* take(qsizetype n)
    {
        if (!ok_ || n < 0 || n > left()) {
            ok_ = false;
            return nullptr;
        }
        const auto* p = reinterpret_cast<const uchar*>(d_.constData() + pos_);
        pos_ += n;
        return p;
    }
    quint64 be(int bytes)
    {
        const uchar* p = take(bytes);
        quint64 v = 0;
        for (int i = 0; p && i < bytes; ++i)
            v = (v << 8) | p[i];
        return v;
    }

private:
    // A reference, so the byte array has to outlive the reader.
    const QByteArray& d_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

struct PsdInfo {
    bool big = false; // PSB
    int channels = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int mode = 0;
    QByteArray palette;
    QByteArray icc;
    std::optional<QSizeF> dpi;
    bool mergedAlpha = false;
    // Offset of the two-byte compression code in front of the composite's samples.
    qsizetype imageData = 0;
};

int colourChannels(int mode) { return mode == RGB ? 3 : mode == CMYK ? 4 : 1; }

void readResources(Reader& r, qsizetype end, PsdInfo& info)
{
    // The smallest resource takes 12 bytes: signature 4, id 2, empty name with its pad 2, size 4.
    while (r.ok() && r.pos() + 12 <= end) {
        if (r.be(4) != 0x3842494D) // "8BIM"
            return;
        const auto id = r.be(2);
        const auto nameLength = r.be(1);
        // The length byte and the name together fill an even number of bytes: a length of 0 skips
        // 1 more, 3 skips 3, 4 skips 5.
        r.skip(nameLength + ((nameLength + 1) % 2));
        const auto size = r.be(4);
        const qsizetype start = r.pos();
        if (id == 0x03ED && size >= 16) {
            // 16.16 fixed point: 0x00480000 / 65536 is 72.0. Unit 2 means per centimetre, so 100
            // becomes 254 per inch.
            const double h = r.be(4) / 65536.0;
            const auto hUnit = r.be(2);
            r.skip(2);
            const double v = r.be(4) / 65536.0;
            if (h > 0 && v > 0)
                info.dpi = hUnit == 2 ? QSizeF(h * 2.54, v * 2.54) : QSizeF(h, v);
        } else if (id == 0x040F) {
            if (const uchar* p =
                    r.take(static_cast<qsizetype>(std::min<quint64>(size, static_cast<quint64>(r.left())))))
                info.icc = QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(size));
        }
        // Going back to the start makes the step to the next resource independent of how much the
        // branches above consumed. An odd size is followed by one pad byte.
        r.seek(start);
        r.skip(size + (size % 2));
    }
}

// Walks the sections in file order. The colour, resource and layer sections are each left by
// seeking back to their start and skipping their stated length, so a partial read inside one
// cannot shift the next. Failed reads yield zeros, which the ok() tests turn into nullopt.
std::optional<PsdInfo> parse(const QByteArray& d)
{
    Reader r(d);
    PsdInfo info;
    if (r.be(4) != 0x38425053) // "8BPS"
        return std::nullopt;
    const auto version = r.be(2);
    info.big = version == 2;
    r.skip(6);
    info.channels = static_cast<int>(r.be(2));
    info.height = static_cast<int>(r.be(4));
    info.width = static_cast<int>(r.be(4));
    info.depth = static_cast<int>(r.be(2));
    info.mode = static_cast<int>(r.be(2));
    const int maxSide = info.big ? 300000 : 30000;
    // A side with its top bit set comes out negative as an int and fails the < 1 test.
    if (!r.ok() || (version != 1 && version != 2) || info.channels < 1 || info.channels > 56 || info.width < 1
        || info.height < 1 || info.width > maxSide || info.height > maxSide)
        return std::nullopt;
    if (!(info.depth == 8 || info.depth == 16 || (info.depth == 1 && info.mode == Bitmap)))
        return std::nullopt;
    // The channel minimum is what lets pixelAt index its planes unchecked: CMYK with 3 channels is
    // refused here.
    if (!(info.mode == Bitmap || info.mode == Grayscale || info.mode == Indexed || info.mode == RGB || info.mode == CMYK
          || info.mode == Duotone)
        || info.channels < colourChannels(info.mode))
        return std::nullopt;
    const auto colourData = r.be(4);
    const qsizetype colourStart = r.pos();
    // A shorter table leaves the palette empty; the header is still available, but read() then
    // returns a null image.
    if (info.mode == Indexed && colourData >= 768)
        if (const uchar* p = r.take(768))
            info.palette = QByteArray(reinterpret_cast<const char*>(p), 768);
    r.seek(colourStart);
    r.skip(colourData);
    const auto resources = r.be(4);
    const qsizetype resourceStart = r.pos();
    readResources(
        r, resourceStart + static_cast<qsizetype>(std::min<quint64>(resources, static_cast<quint64>(r.left()))), info);
    r.seek(resourceStart);
    r.skip(resources);
    const auto layerSection = r.be(info.big ? 8 : 4);
    const qsizetype layerStart = r.pos();
    // Six bytes hold the four-byte layer info length and the two-byte count; in a PSB the length
    // takes eight, hence ten. A count of 0xFFFF is -1 as qint16, and the negative sign marks the
    // first channel after the colours as the composite's transparency.
    if (layerSection >= (info.big ? 10u : 6u)) {
        r.be(info.big ? 8 : 4); // layer info length
        const auto count = static_cast<qint16>(r.be(2));
        info.mergedAlpha = count < 0;
    } else {
        // With no layer count to go by, a surplus channel is taken for transparency: RGB with 4
        // channels has it, with 3 it has not.
        info.mergedAlpha = info.channels > colourChannels(info.mode);
    }
    r.seek(layerStart);
    r.skip(layerSection);
    info.imageData = r.pos();
    if (!r.ok())
        return std::nullopt;
    return info;
}

// PackBits into exactly `length` bytes; false when the data runs out or overflows.
bool unpackBits(const uchar* in, qsizetype inLength, uchar* out, qsizetype length)
{
    qsizetype i = 0, o = 0;
    while (o < length && i < inLength) {
        // The control byte is signed: 2 copies the next 3 bytes, 0xFD (-3) repeats the next byte 4
        // times, and -128 does nothing.
        const int n = static_cast<signed char>(in[i++]);
        if (n >= 0) {
            if (i + n + 1 > inLength || o + n + 1 > length)
                return false;
            std::copy(in + i, in + i + n + 1, out + o);
            i += n + 1;
            o += n + 1;
        } else if (n != -128) {
            if (i >= inLength || o + 1 - n > length)
                return false;
            std::fill(out + o, out + o + 1 - n, in[i++]);
            o += 1 - n;
        }
    }
    // Input left over is accepted; too little output is not.
    return o == length;
}

// The first `count` channels as planes of 8-bit samples (16-bit keeps the high byte).
std::vector<std::vector<uchar>> readPlanes(const QByteArray& d, const PsdInfo& info, int count)
{
    Reader r(d);
    r.seek(info.imageData);
    const auto compression = r.be(2);
    // Rounded up to whole bytes: 10 one-bit pixels take (10 + 7) / 8 = 2 bytes.
    const qsizetype rowBytes = (static_cast<qsizetype>(info.width) * info.depth + 7) / 8;
    // The length table covers the rows of all channels, including those beyond `count`, so it has
    // to be read whole to reach the first packed row.
    const qsizetype rows = static_cast<qsizetype>(info.height) * info.channels;
    std::vector<quint64> packed;
    if (compression == 1) {
        // Capped by the entries the remaining bytes could hold, so a large claimed height does not
        // reserve memory the file cannot fill.
        packed.reserve(static_cast<std::size_t>(std::min<qsizetype>(rows, r.left() / 2)));
        for (qsizetype i = 0; i < rows && r.ok(); ++i)
            packed.push_back(r.be(info.big ? 4 : 2));
        if (!r.ok() || static_cast<qsizetype>(packed.size()) != rows)
            return {};
    } else if (compression != 0) {
        return {};
    }
    std::vector<uchar> row(static_cast<std::size_t>(rowBytes));
    std::vector<std::vector<uchar>> planes(static_cast<std::size_t>(count));
    const int step = info.depth == 16 ? 2 : 1;
    // Channels lie one after another, so the first `count` are read without seeking. `count` must
    // not exceed info.channels, or the lookup in `packed` runs past its end.
    for (int c = 0; c < count && r.ok(); ++c) {
        auto& plane = planes[static_cast<std::size_t>(c)];
        plane.resize(static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height));
        for (int y = 0; y < info.height; ++y) {
            const uchar* src = nullptr;
            if (compression == 1) {
                const auto n = static_cast<qsizetype>(packed[static_cast<std::size_t>(c) * info.height + y]);
                const uchar* in = r.take(n);
                if (!in || !unpackBits(in, n, row.data(), rowBytes))
                    return {};
                src = row.data();
            } else if (!(src = r.take(rowBytes))) {
                return {};
            }
            uchar* out = plane.data() + static_cast<std::size_t>(y) * info.width;
            // One-bit samples run from the top bit down, and a set bit is black. 16-bit samples
            // are big-endian, so the byte at x * 2 is the high one.
            for (int x = 0; x < info.width; ++x)
                out[x] = info.depth == 1 ? ((src[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255) : src[x * step];
        }
    }
    return r.ok() ? planes : std::vector<std::vector<uchar>>{};
}

QRgb pixelAt(const PsdInfo& info, const std::vector<std::vector<uchar>>& p, std::size_t i, int alpha)
{
    switch (info.mode) {
    case RGB: return qRgba(p[0][i], p[1][i], p[2][i], alpha);
    case CMYK: {
        // Stored inverted: 255 is no ink.
        const int k = p[3][i];
        // Each inverted ink is scaled by the inverted black: 100 with k at 128 gives 100 * 128 /
        // 255 = 50.
        return qRgba(p[0][i] * k / 255, p[1][i] * k / 255, p[2][i] * k / 255, alpha);
    }
    case Indexed: {
        // The palette is planar: 256 reds, then the greens, then the blues. This relies on read()
        // having refused a short one.
        const auto* pal = reinterpret_cast<const uchar*>(info.palette.constData());
        const int v = p[0][i];
        return qRgba(pal[v], pal[256 + v], pal[512 + v], alpha);
    }
    default: return qRgba(p[0][i], p[0][i], p[0][i], alpha);
    }
}

class PsdDecoder : public ImageDecoder {
public:
    PsdDecoder(const QByteArray& data, PsdInfo info) : data_(data), info_(std::move(info)) {}

    std::optional<ImageHeader> header() override
    {
        ImageHeader h;
        h.size = QSize(info_.width, info_.height);
        h.type = kUTTypePhotoshop;
        h.hasAlpha = info_.mergedAlpha;
        // Tells the stored depth; the picture from read() has eight bits per channel either way.
        h.depth = info_.depth == 16 ? 16 : 8;
        h.grey = info_.mode == Grayscale || info_.mode == Bitmap || info_.mode == Duotone;
        h.cmyk = info_.mode == CMYK;
        h.indexed = info_.mode == Indexed;
        h.dpi = info_.dpi;
        return h;
    }

    QImage read() override
    {
        if (info_.mode == Indexed && info_.palette.size() < 768)
            return {};
        const int colour = colourChannels(info_.mode);
        // A negative layer count can stand in a file without a surplus channel. Testing the
        // channels as well keeps readPlanes from being asked for a plane that is not there.
        const bool alpha = info_.mergedAlpha && info_.channels > colour;
        const auto planes = readPlanes(data_, info_, colour + (alpha ? 1 : 0));
        if (planes.empty())
            return {};
        QImage out = ImageDecoderNewPicture(QSize(info_.width, info_.height),
                                            alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (out.isNull())
            return {};
        for (int y = 0; y < info_.height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            const std::size_t base = static_cast<std::size_t>(y) * info_.width;
            for (int x = 0; x < info_.width; ++x)
                row[x] = pixelAt(info_, planes, base + x, alpha ? planes[colour][base + x] : 255);
        }
        // A CMYK profile describes inks, while these pixels have already been turned into RGB by
        // pixelAt, so it would not fit them.
        if (!info_.icc.isEmpty() && info_.mode != CMYK)
            out.setColorSpace(QColorSpace::fromIccProfile(info_.icc));
        return out;
    }

private:
    QByteArray data_;
    PsdInfo info_;
};

} // namespace

// Null when parse() refuses the data, so the decoder's methods can build on its limits for sides,
// depth, mode and channel count.
std::unique_ptr<ImageDecoder> PsdDecoderCreate(const QByteArray& data)
{
    auto info = parse(data);
    if (!info)
        return nullptr;
    return std::make_unique<PsdDecoder>(data, std::move(*info));
}
