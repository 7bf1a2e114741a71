#include "effects/kernels/coloredFilterCtx.h"

#include "effects/kernels/fxUtils.h"
#include "platform/quartz/CGContext.h"
#include "toolkit/CGCocoaGlue.h"

void COLOREDFILTERCTX_COLOREDFILTERFX(CGContext* context, float r, float g, float b, float a)
{
    if (!fxFinite(r, g, b, a))
        return;
    // The erase fill composites over the picture in the normal mode: a wash.
    CGCOCOAGLUE_COERASECONTEXT(context, r, g, b, a);
}
