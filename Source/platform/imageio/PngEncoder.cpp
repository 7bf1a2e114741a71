#include "platform/imageio/PngEncoder.h"

#include "platform/imageio/QtImageEncoder.h"

namespace {

// Qt's scale of 0-100 maps to zlib levels 0-9: 50 gives level 4, about as
// small as the strongest level and several times faster.
constexpr int kPngCompression = 50;

} // namespace

EncodedBytes encodePng(const EncodeRequest& request)
{
    return encodeWithQImageWriter(request, "png", writesAlpha(request), kPngCompression);
}
