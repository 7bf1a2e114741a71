#pragma once
// A file's picture as the documents take it in (the command line, a drop, the
// paste of file names, a folder walk): a file named like an image gives its
// first image with its properties, a PDF its first page without properties.
// A PDF page and a picture whose decoder cannot stop part-way (JPEG 2000) are
// decoded in a process of their own (DecoderProcess.h), whatever their size.
// The read takes only a regular file, with a size cap, so a pipe, a device
// or a folder named like a picture never blocks or exhausts the program.
// Files named like nothing we read are not pictures and give no reason.

#include "platform/carbon/Files.h"
#include "platform/imageio/ImageSourceLoad.h"
#include "platform/quartz/CGImage.h"

#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

struct PictureFile {
    CGImageRef image;
    QVariantMap properties;
    // Why a file named like a picture gave none, as a sentence for the user
    // ("The picture is damaged or incomplete."); empty otherwise.
    QString failure;
    // Instead of the image: the decode still to run (image and failure come
    // from it) and, read at once, a display-size picture.
    CGImageRef preview;
    std::unique_ptr<ImageSourceLoad> load;
    // With a load: the size the full picture will have; empty where the load
    // learns it, and the properties, as it decodes (ImageSourceLoad::learned).
    QSize fullSize;
};

enum class FullDecode {
    // A picture larger than the display (in pixels) gives the load of the full
    // image, not yet started, which shows a preview first when the format
    // reads a reduced picture cheaply.
    InBackground,
    // Only a picture with such a preview gives it, read now, and the load;
    // every other picture is read whole at once.
    AtOnceUnlessReduced,
};

// A picture that fits the display is read whole at once.
PictureFile openPictureFile(const FSRef& file, QSize display, FullDecode decode = FullDecode::InBackground);
// The primary screen's size in device pixels.
QSize pictureDisplayPixels();
