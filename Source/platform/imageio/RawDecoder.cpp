// Camera raw through LibRaw: demosaiced with the camera's white balance into
// 8-bit sRGB, already turned upright by LibRaw from the raw file's own flip.

#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/UTType.h"

#include <libraw/libraw.h>

#include <cerrno>
#include <new>

namespace {

// The picture is allocated by LibRaw and has to be released by LibRaw's own function.
struct ProcessedDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

class RawDecoder : public ImageDecoder {
public:
    explicit RawDecoder(const QByteArray& data) : data_(data) { open(); }

    std::optional<ImageHeader> header() override
    {
        const auto& sizes = raw_->imgdata.sizes;
        if (!opened_ || sizes.width == 0 || sizes.height == 0)
            return std::nullopt;
        ImageHeader h;
        // Bit 4 of the flip marks a quarter turn: 5 and 6 swap the sides, 3 (a half turn) does
        // not. The size told here is thus that of the turned picture.
        const bool swap = sizes.flip & 4;
        h.size = swap ? QSize(sizes.height, sizes.width) : QSize(sizes.width, sizes.height);
        h.type = kUTTypeRawImage;
        // Stands for the raw data; read() asks LibRaw for 8 bits.
        h.depth = 16;
        h.upright = true;
        return h;
    }

    QImage read() override
    {
        // A LibRaw reader unpacks once: a read after the first opens anew.
        if (unpacked_)
            open();
        if (!opened_)
            return {};
        // Set before the attempt, so a read that fails midway also makes the next one start from a
        // fresh reader.
        unpacked_ = true;
        // Set on each read, because open() makes a new LibRaw with default parameters, and before
        // dcraw_process(), which uses them.
        raw_->imgdata.params.output_bps = 8;
        raw_->imgdata.params.use_camera_wb = 1;
        raw_->imgdata.params.output_color = 1; // sRGB
        if (!succeeded(raw_->unpack()) || !succeeded(raw_->dcraw_process()))
            return {};
        int error = 0;
        std::unique_ptr<libraw_processed_image_t, ProcessedDeleter> image(raw_->dcraw_make_mem_image(&error));
        // Running out of memory is thrown, as in succeeded(); other failures end in a null image.
        if (!image && error == ENOMEM)
            throw std::bad_alloc();
        if (!image || error != LIBRAW_SUCCESS || image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8
            || (image->colors != 3 && image->colors != 1))
            return {};
        const int w = image->width, h = image->height, colours = image->colors;
        QImage out = ImageDecoderNewPicture(QSize(w, h), QImage::Format_RGB32);
        if (out.isNull())
            return {};
        for (int y = 0; y < h; ++y) {
            // LibRaw's bitmap rows follow each other without padding, so the stride is w *
            // colours.
            const uchar* in = image->data + static_cast<std::size_t>(y) * w * colours;
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x, in += colours)
                row[x] = colours == 3 ? qRgb(in[0], in[1], in[2]) : qRgb(in[0], in[0], in[0]);
        }
        return out;
    }

private:
    static bool succeeded(int status)
    {
        if (status == LIBRAW_UNSUFFICIENT_MEMORY)
            throw std::bad_alloc();
        return status == LIBRAW_SUCCESS;
    }

    void open()
    {
        raw_ = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
        // LibRaw reads the buffer only; the non-const pointer is its interface's.
        opened_ = raw_->open_buffer(const_cast<char*>(data_.constData()), static_cast<size_t>(data_.size()))
                  == LIBRAW_SUCCESS;
        unpacked_ = false;
    }

    // Declared before raw_, so it is destroyed after it: LibRaw keeps using these bytes after
    // open_buffer().
    QByteArray data_;
    std::unique_ptr<LibRaw> raw_;
    bool opened_ = false;
    bool unpacked_ = false;
};

} // namespace

// The constructor has already opened the data, so an empty header here means LibRaw refused it or
// found no size.
std::unique_ptr<ImageDecoder> RawDecoderCreate(const QByteArray& data)
{
    auto decoder = std::make_unique<RawDecoder>(data);
    return decoder->header() ? std::move(decoder) : nullptr;
}
