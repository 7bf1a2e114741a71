#pragma once
// Image sources: the first image of a file or of data, and its property
// dictionary. Unlike the platform's reader, the image comes out upright: the
// stored orientation (all eight codes) is applied on reading and the
// dictionary then says 1. Images with an embedded colour profile are
// converted to sRGB. Only index 0 is ever read. Memory that runs out while
// the file, its metadata or its pixels are read throws nothing: the image
// then fails as too large for the memory available (IntakeLimits.h).
//
// Formats: everything the installed Qt image plugins read (JPEG, PNG, TIFF,
// GIF, BMP, WebP, ...), JPEG 2000, Photoshop (the flattened composite) and
// camera raw.
//
// Property dictionary (see CGImageProperties.h for the keys):
//   "PixelWidth", "PixelHeight"  integers, of the upright image
//   "Orientation"                1
//   "DPIWidth", "DPIHeight"      reals, the stored resolution or 72
//   "HasAlpha", "IsIndexed"      Booleans;  "Depth" integer bits per component
//   "ColorModel"                 "RGB", "Gray" or "CMYK"
//   "{TIFF}", "{Exif}", "{ExifAux}", "{GPS}", "{IPTC}"  maps, when the file has such tags

#include "platform/quartz/CGImage.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

class CGImageSource;
using CGImageSourceRef = std::shared_ptr<CGImageSource>;

// Null when the URL is not a readable local file or built-in resource
// ("qrc:/x"), with the reason in failure when asked; a source of count 0 when
// the file is not an image. Only a regular file is read. Of a JPEG, whose
// header and metadata come before its pixels, only they are read here: the
// rest is read with the pixels, by the thread that decodes them, from the
// file as it is then (a read that fails then is that decode's failure).
CGImageSourceRef CGImageSourceCreateWithURL(const QUrl& url, QString* failure = nullptr);
// Null for null data.
CGImageSourceRef CGImageSourceCreateWithData(const QByteArray& data);

// 1 when the source holds a readable image header, else 0.
std::size_t CGImageSourceGetCount(const CGImageSourceRef& source);
// The type identifier of the source's format ("public.jpeg"); null when unknown.
QString CGImageSourceGetType(const CGImageSourceRef& source);
// Null for another index, an unreadable image or one too large to allocate;
// failure, when asked, then says which of these it was ("The picture is
// damaged or incomplete.") and is emptied otherwise.
// Once *stop is set, a decoder that can end part-way does so: null, and an
// empty failure.
CGImageRef CGImageSourceCreateImageAtIndex(const CGImageSourceRef& source, std::size_t index,
                                           QString* failure = nullptr, const std::atomic<bool>* stop = nullptr);
// True when the image may be decoded (it is not refused as too large or
// damaged) and is larger than the display (pixels) once fitted into it.
bool CGImageSourceExceedsDisplay(const CGImageSourceRef& source, std::size_t index, QSize display);
// The image decoded at a reduced size that still covers the display (pixels)
// once fitted into it, turned upright and converted like the full image: the
// picture to show while the full one decodes. Null when the image fits the
// display as it is, when its format has no cheaper read of a smaller picture
// (JPEG, JPEG 2000 and TIFF with a reduced image, uncompressed rows or short
// strips have one), or when the reduced read fails.
// Once *stop is set, a decoder that can end part-way does so, giving null.
CGImageRef CGImageSourceCreateReducedImageAtIndex(const CGImageSourceRef& source, std::size_t index, QSize display,
                                                  const std::atomic<bool>* stop = nullptr);
// None for another index or when the source holds no image.
std::optional<QVariantMap> CGImageSourceCopyPropertiesAtIndex(const CGImageSourceRef& source, std::size_t index);
