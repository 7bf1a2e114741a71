#pragma once
// PDF documents and pages, read through poppler. Pages are rendered at one
// pixel per point; what a page leaves unpainted stays transparent. A page's
// boxes are measured in points from its lower-left corner, and the page's own
// rotation is applied, as viewers show it. Password-protected documents do
// not open.

#include "platform/quartz/CGGeometry.h"

#include <QByteArray>
#include <QImage>
#include <QUrl>

#include <atomic>
#include <cstddef>
#include <memory>

class CGPDFDocument;
class CGPDFPage;
using CGPDFDocumentRef = std::shared_ptr<CGPDFDocument>;
using CGPDFPageRef = std::shared_ptr<CGPDFPage>; // keeps its document alive

enum CGPDFBox { kCGPDFMediaBox, kCGPDFCropBox };

// Null when the file (a local file or built-in resource) or data is not a
// readable, unlocked PDF document; for a file, failure then says why when
// asked ("The PDF document is protected by a password."). Only a regular
// file is read.
CGPDFDocumentRef CGPDFDocumentCreateWithURL(const QUrl& url, QString* failure = nullptr);
CGPDFDocumentRef CGPDFDocumentCreateWithData(const QByteArray& data);
std::size_t CGPDFDocumentGetNumberOfPages(const CGPDFDocumentRef& document);
// Pages count from 1; null for a page that does not exist.
CGPDFPageRef CGPDFDocumentGetPage(const CGPDFDocumentRef& document, std::size_t pageNumber);

// The visible page area: its size in points at the origin. Both boxes give the
// area that is rendered (the crop box, which is the media box unless the page
// is cropped), so that a box that does not start at (0, 0) is never shifted.
CGRect CGPDFPageGetBoxRect(const CGPDFPageRef& page, CGPDFBox box);

// The part of the page within `pixels`, measured from the page's lower-left
// corner at one pixel per point, drawn at `scale` pixels per point on a
// transparent background (premultiplied ARGB). Null when the page is null,
// the bitmap cannot be made or *stop is set before the drawing ends.
QImage CGPDFPageRenderLowerLeft(const CGPDFPageRef& page, QSize pixels, double scale = 1,
                                const std::atomic<bool>* stop = nullptr);
