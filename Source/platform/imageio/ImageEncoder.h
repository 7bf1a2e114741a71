#pragma once
// What every format encoder of the image destination takes and gives. An
// encoder turns one image into the complete bytes of a file, or fails.

#include <QByteArray>
#include <QImage>

#include <functional>
#include <optional>

struct WrittenMetadata;

// A picture handed to an encoder a band of rows at a time, drawn as they are
// asked for (a lazily drawn image, CGImage.h), so that it is never held whole.
struct BandSource {
    QSize size;
    QImage::Format format;
    // Rows [first, first + count), of the size's width; null where memory fails.
    std::function<QImage(int first, int count)> rows;
};

struct EncodeRequest {
    // Format_ARGB32_Premultiplied or Format_Grayscale8.
    QImage image;
    // Write an alpha channel (ignored for grey images and formats without one).
    bool withAlpha = false;
    double dpiX = 72.0;
    double dpiY = 72.0;
    // The metadata to write, for an encoder that writes it itself (WrittenMetadata.h).
    const WrittenMetadata* metadata = nullptr;
    // For an encoder that writes a file it first makes in memory, whole or in
    // part: the metadata step on those bytes, as for formats encoded in memory.
    std::function<bool(QByteArray& file)> addMetadata = nullptr;
    // In place of image (then null), only for an encoder that takes bands.
    std::optional<BandSource> bands = std::nullopt;
};

using EncodedBytes = std::optional<QByteArray>;

// The pixels as encoders write them: grey stays Format_Grayscale8; colour with
// alpha becomes straight Format_ARGB32; colour without alpha becomes
// Format_RGB32 holding the premultiplied colour, i.e. flattened over black.
QImage encoderPixels(const QImage& image, bool withAlpha);

// True when no pixel is translucent; a format it cannot read counts as translucent.
bool isOpaque(const QImage& image);

inline bool writesAlpha(const EncodeRequest& request)
{
    return request.withAlpha && request.image.format() != QImage::Format_Grayscale8;
}

inline int dotsPerMeter(double dpi) { return qRound(dpi / 0.0254); }
