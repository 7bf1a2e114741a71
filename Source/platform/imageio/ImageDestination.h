#pragma once
// Image destinations: one image written to a file or into a byte buffer in the
// format named by a type identifier, one of those with a way of writing in the
// table of formats (ImageFileFormats.h).
//
// The properties given with the image decide how it is written:
// kCGImagePropertyDPIWidth/DPIHeight the resolution (72 when absent),
// kCGImagePropertyHasAlpha true an alpha channel where the format has one
// (otherwise the pixels are flattened over black), and the metadata families
// go through the metadata step (MetadataWriter.h) for the formats that hold them.
//
// A file destination writes atomically: the file appears at the URL, replacing
// any old one, only when finalizing succeeds; otherwise an old file is untouched.

#include "platform/core/WriteFailure.h"
#include "platform/quartz/CGImage.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <cstddef>
#include <memory>

class CGImageDestination;
struct CGImageDestinationDeleter {
    void operator()(CGImageDestination* destination) const;
};
// Owned handle; going out of scope releases the destination.
using CGImageDestinationRef = std::unique_ptr<CGImageDestination, CGImageDestinationDeleter>;

// Null for a type identifier no destination writes, for a URL that is not a
// local file, or for a count other than 1.
CGImageDestinationRef CGImageDestinationCreateWithURL(const QUrl& url, const QString& type, std::size_t count);
// The encoded file is appended to data on a successful finalize; data must
// outlive the destination.
CGImageDestinationRef CGImageDestinationCreateWithData(QByteArray& data, const QString& type, std::size_t count);

// Adds the image with its properties; ignored once the destination holds its image.
void CGImageDestinationAddImage(const CGImageDestinationRef& destination, const CGImageRef& image,
                                const QVariantMap& properties);

// Encodes and writes. False when no image was added, encoding or the metadata
// step failed, the file could not be written, or it was finalized before.
bool CGImageDestinationFinalize(const CGImageDestinationRef& destination);

// Why the last finalize failed: the stage and the reason (for the file, the
// system's own words). No failure before a finalize and after a successful
// one. A null destination (a type, URL or count none takes) fails at
// WriteStage::Prepare without a reason: its callers' texts already say that
// the format cannot be written.
WriteFailure CGImageDestinationGetFailure(const CGImageDestinationRef& destination);

// Whether a destination can be made for the type identifier.
bool CGImageDestinationSupportsType(const QString& type);
