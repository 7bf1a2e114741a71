#pragma once
// A graphics world's pixels as a JPEG file in memory, for uploading.
#include "platform/carbon/Quickdraw.h"

#include <QByteArray>

// A null buffer for no world, a failed encoding (after an alert) or an encoding
// that produced no bytes (after a note): nothing empty is handed on as a picture.
// Encoded on a worker while the windows keep painting
// (platform/appkit/KeepWindowsPainted.h).
QByteArray CFDATAUTILS_CONVERTGWTOJPEGINCFDATA(CGrafPtr world);
