#pragma once
// A file's picture as the documents take it in (the command line, a drop, the
// paste of file names, a folder walk): a file named like an image gives its
// first image with its properties, a PDF its first page without properties.
// The read takes only a regular file, with a size cap, so a pipe, a device
// or a folder named like a picture never blocks or exhausts the program.
// Files named like nothing we read are not pictures and give no reason.

#include "platform/carbon/Files.h"
#include "platform/quartz/CGImage.h"

#include <QString>
#include <QVariantMap>

struct PictureFile {
    CGImageRef image;
    QVariantMap properties;
    // Why a file named like a picture gave none, as a sentence for the user
    // ("The picture is damaged or incomplete."); empty otherwise.
    QString failure;
};

PictureFile readPictureFile(const FSRef& file);
