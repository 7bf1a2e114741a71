#pragma once
// The Quartz glue's PDF page renderer.

#include "platform/imageio/CGPDFDocument.h"
#include "platform/quartz/CGImage.h"

// A PDF page at one pixel per point, transparent where unpainted. A side above
// 12000 pixels is cut to 12000 (the other in proportion) after the "Dangerous
// Image Size" alert, keeping the page's lower-left part at full scale. Nil for
// no page; nil after an alert when the bitmap cannot be made.
CGImageRef CGGLUE_CONVERTPDFPAGETOCGIMAGE(const CGPDFPageRef& page);
// The "Dangerous Image Size" alert for a page of that size at one pixel per
// point, whose picture is cut to the largest side.
void alertPdfPageCut(QSize uncutPage);
