#pragma once
// The open-image panel (part of the unit CGCocoaGlue).

#include "platform/carbon/Files.h"
#include "platform/quartz/CGImage.h"

#include <QVariantMap>

#include <optional>

class QWidget;

// Runs the "Choose Image:" open panel and reads the chosen image; true when an
// image was produced. With applyOrientation the picture is turned upright by its
// orientation code. Cancelling, or a choice that names no file, answers false and
// leaves file and properties as they were; a file that gives no image shows the
// "Unable to read dara" sheet on the window.
bool CGCOCOAGLUE_COGETIMAGE(QWidget* window, CGImageRef& image, bool applyOrientation, FSRef& file,
                            std::optional<QVariantMap>& properties);

// The same panel alone: the chosen file; none when the user cancels or the
// choice names no file.
std::optional<FSRef> chooseImageFile(QWidget* window);
// The "Unable to read dara" sheet on the window, for a chosen file that gives no image.
void tellUnreadableImage(QWidget* window);
