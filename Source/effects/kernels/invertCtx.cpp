#include "effects/kernels/invertCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

void INVERTCTX_INVERTFX(CGContext* context)
{
    // Turned over under the pixel's own alpha, so translucent pixels stay valid.
    fxForEachPixel(context, [](pixRec& p) {
        p.r = static_cast<unsigned char>(p.a - p.r);
        p.g = static_cast<unsigned char>(p.a - p.g);
        p.b = static_cast<unsigned char>(p.a - p.b);
    });
}
