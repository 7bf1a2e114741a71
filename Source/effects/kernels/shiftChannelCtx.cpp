#include "effects/kernels/shiftChannelCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

#include <cmath>

namespace {

// Only the shift modulo 256 counts; taken first, a huge one still fits an int.
int shiftOf(float percent) { return int(std::fmod(percent / 100 * 255, 256.0f)); }

} // namespace

void SHIFTCHANNELCTX_SHIFTCHANNELFX(CGContext* context, float a, float b, float c)
{
    if (!fxFinite(a, b, c))
        return;
    const int dr = shiftOf(a), dg = shiftOf(b), db = shiftOf(c);
    fxForEachPixel(context, [=](pixRec& p) {
        p.r = fxLevel((p.r + dr) & 0xFF, p.a);
        p.g = fxLevel((p.g + dg) & 0xFF, p.a);
        p.b = fxLevel((p.b + db) & 0xFF, p.a);
    });
}
