#pragma once
// Image destinations: one image encoded in the format of a type identifier
// into a growing byte buffer. Formats: those the installed Qt image plugins
// write (PNG, JPEG, TIFF, BMP, WebP, ...). PNG is written at a moderate
// compression level: about as small as the strongest, several times faster.

#include "platform/quartz/CGImage.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <cstddef>
#include <memory>

class CGImageDestination;
using CGImageDestinationRef = std::shared_ptr<CGImageDestination>;

// Null when `data` is null, the count is not 1 or no encoder writes the type.
// The buffer must outlive the destination; finalizing appends to it.
CGImageDestinationRef CGImageDestinationCreateWithData(QByteArray* data, const QString& type, std::size_t count);
// The properties may be empty; "DPIWidth" and "DPIHeight" set the resolution.
void CGImageDestinationAddImage(const CGImageDestinationRef& destination, const CGImageRef& image,
                                const QVariantMap& properties);
// False when no image was added, an image was added twice or encoding failed.
bool CGImageDestinationFinalize(const CGImageDestinationRef& destination);

// True when a destination can be made for the type.
bool CGImageDestinationCanWrite(const QString& type);
