#include "effects/kernels/coloredFilterCtx.h"

#include "platform/quartz/CGContext.h"
#include "toolkit/CGCocoaGlue.h"

void COLOREDFILTERCTX_COLOREDFILTERFX(CGContext* context, float r, float g, float b, float a)
{
    // The erase fill composites over the picture in the normal mode: a wash.
    CGCOCOAGLUE_COERASECONTEXT(context, r, g, b, a);
}
