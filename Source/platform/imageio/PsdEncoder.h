#pragma once
// Photoshop files written here: the flat composite, PackBits-compressed, with
// the resolution in a ResolutionInfo resource. Grey stays grey; with alpha the
// composite is blended over white with the alpha as a fourth channel, as
// Photoshop keeps it, and one layer holds the plain pixels, where readers look
// for transparency. Sides above 30000 pixels, the format's limit, are refused.

#include "platform/imageio/ImageEncoder.h"

EncodedBytes encodePsd(const EncodeRequest& request);

// PackBits, as Photoshop's RLE compression codes one row.
QByteArray packBits(const uchar* row, int length);
