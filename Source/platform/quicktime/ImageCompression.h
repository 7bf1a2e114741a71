#pragma once
// QuickTime's graphics importers, over the image sources: an importer reads a
// file's first image, upright (see CGImageSource.h), as an image or as a picture.

#include "platform/carbon/Files.h"
#include "platform/carbon/Quickdraw.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGImage.h"

#include <memory>

using ComponentResult = SInt32;

// No importer reads the file.
inline constexpr OSErr cantFindHandler = -2003;
// The importer could not make what was asked for.
inline constexpr ComponentResult codecErr = -8960;

struct GraphicsImporter;
struct GraphicsImporterDeleter {
    void operator()(GraphicsImporter* importer) const;
};
using GraphicsImportComponent = std::unique_ptr<GraphicsImporter, GraphicsImporterDeleter>;

// cantFindHandler (and no importer) when no image source reads the file.
OSErr GetGraphicsImporterForFile(const FSSpec& file, GraphicsImportComponent* importer);
ComponentResult GraphicsImportCreateCGImage(const GraphicsImporter* importer, CGImageRef* image, UInt32 flags);
// A picture of the image, its frame at the origin.
ComponentResult GraphicsImportGetAsPicture(const GraphicsImporter* importer, PicHandle* picture);
void CloseComponent(GraphicsImportComponent& importer);
