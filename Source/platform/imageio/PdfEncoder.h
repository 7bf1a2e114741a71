#pragma once
// PDF: one page the size of the image at its resolution (to 1/10000 of a
// point), the pixels as one losslessly compressed image with a soft mask
// when alpha is asked, and the creating software in the document information.
// Written here rather than through QPdfWriter, which rounds the page to whole
// points and may recompress the image as JPEG.

#include "platform/imageio/ImageEncoder.h"

#include <QString>

EncodedBytes encodePdf(const EncodeRequest& request, const QString& creator);
