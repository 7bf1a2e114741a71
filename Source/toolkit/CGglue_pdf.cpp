#include "toolkit/CGglue_pdf.h"

#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_geometry.h"

#include <algorithm>

namespace {

constexpr SInt32 kMaxPdfSide = 12000;

} // namespace

QSize CGGLUE_PDFPAGEPIXELS(const CGPDFPageRef& page)
{
    if (!page)
        return {};
    const CGRect box = CGPDFPageGetBoxRect(page, kCGPDFMediaBox);
    auto width = static_cast<SInt32>(std::min<CGFloat>(box.size.width, INT32_MAX));
    auto height = static_cast<SInt32>(std::min<CGFloat>(box.size.height, INT32_MAX));
    COMMONPROCS_VERIFYDIMSPROPORTIONALLY(width, height, kMaxPdfSide, true);
    return QSize(std::max(1, width), std::max(1, height));
}

CGImageRef CGGLUE_CONVERTPDFPAGETOCGIMAGE(const CGPDFPageRef& page)
{
    return page ? CGGLUE_DRAWPDFPAGE(page, CGGLUE_PDFPAGEPIXELS(page)) : nullptr;
}

CGImageRef CGGLUE_DRAWPDFPAGE(const CGPDFPageRef& page, QSize size)
{
    if (!page)
        return nullptr;
    const QImage pixels = CGPDFPageRenderLowerLeft(page, size);
    if (pixels.isNull()) {
        // Where the platform would end the process, the user is told and the page is skipped.
        COMMONPROCS_NOTIFY("Unable to allocate context in ConvertPDFPageToCGImage");
        return nullptr;
    }
    return CGImageCreateWithQImage(pixels);
}

std::optional<double> pdfPageDisplayScale(QSize pixels, QSize display)
{
    const QSize fitted = pixels.scaled(display, Qt::KeepAspectRatio);
    if (display.isEmpty() || fitted.width() >= pixels.width() || fitted.height() >= pixels.height())
        return std::nullopt;
    return std::max(double(fitted.width()) / pixels.width(), double(fitted.height()) / pixels.height());
}
