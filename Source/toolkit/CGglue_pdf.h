#pragma once
// The Quartz glue's PDF page renderer.

#include "platform/imageio/CGPDFDocument.h"
#include "platform/quartz/CGImage.h"

#include <optional>

// A PDF page at one pixel per point, transparent where unpainted. A side above
// 12000 pixels is cut to 12000 (the other in proportion) after the "Dangerous
// Image Size" alert, keeping the page's lower-left part at full scale. Nil for
// no page; nil after an alert when the bitmap cannot be made.
CGImageRef CGGLUE_CONVERTPDFPAGETOCGIMAGE(const CGPDFPageRef& page);
// The size of that picture, after the alert when a side is cut; empty for no page.
QSize CGGLUE_PDFPAGEPIXELS(const CGPDFPageRef& page);
// The page's picture of that size, as CGGLUE_CONVERTPDFPAGETOCGIMAGE draws it.
CGImageRef CGGLUE_DRAWPDFPAGE(const CGPDFPageRef& page, QSize size);
// The scale at which a page picture of that many pixels is first drawn to fit
// the display, where it is larger than the display both ways; none where it
// fits, as it is then drawn whole at once.
std::optional<double> pdfPageDisplayScale(QSize pixels, QSize display);
