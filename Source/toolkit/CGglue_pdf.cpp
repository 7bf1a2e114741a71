/*
 * Renders a PDF page to a CGImage at the size pdfPagePixels gives, and warns the user first when
 * that size is smaller than the page's own.
 */
#include "toolkit/CGglue_pdf.h"

#include "platform/imageio/IsolatedDecode.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_geometry.h"

CGImageRef CGGLUE_CONVERTPDFPAGETOCGIMAGE(const CGPDFPageRef& page)
{
    if (!page)
        return nullptr;
    const QSize pixels = pdfPagePixels(page);
    // The two sizes differ just when the page was cut, so an uncut page raises no alert.
    if (const QSize uncut = pdfPageUncutPixels(page); uncut != pixels)
        alertPdfPageCut(uncut);
    const QImage drawn = CGPDFPageRenderLowerLeft(page, pixels);
    if (drawn.isNull()) {
        // Where the platform would end the process, the user is told and the page is skipped.
        COMMONPROCS_NOTIFY("Unable to allocate context in ConvertPDFPageToCGImage");
        return nullptr;
    }
    return CGImageCreateWithQImage(drawn);
}

void alertPdfPageCut(QSize uncutPage)
{
    // Local copies, so whatever the check does to the dimensions stays here.
    SInt32 width = uncutPage.width(), height = uncutPage.height();
    COMMONPROCS_VERIFYDIMSPROPORTIONALLY(width, height, kPdfPageMostSide, true);
}
