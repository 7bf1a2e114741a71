/*
 * Opens PDF documents through poppler, from bytes or from a URL, and draws parts of their pages
 * into images. Both ways of opening end in wrap(), which refuses a document that is missing,
 * locked or without pages, so a document handed out has at least one page and can be drawn. Pages
 * share ownership of their document, and callers may let go of the document first. The drawing
 * function turns the lower-left origin used here into poppler's rows counted from the top.
 */
#include "platform/imageio/CGPDFDocument.h"

#include "platform/core/CFURLPath.h"
#include "platform/core/FileContents.h"
#include "platform/imageio/IntakeLimits.h"

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <mutex>

class CGPDFDocument {
public:
    explicit CGPDFDocument(std::unique_ptr<Poppler::Document> document) : document_(std::move(document))
    {
        document_->setRenderHint(Poppler::Document::IgnorePaperColor);
        document_->setRenderHint(Poppler::Document::Antialiasing);
        document_->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    Poppler::Document& poppler() { return *document_; }

private:
    std::unique_ptr<Poppler::Document> document_;
};

class CGPDFPage {
public:
    CGPDFPage(CGPDFDocumentRef document, std::unique_ptr<Poppler::Page> page)
        : document_(std::move(document)), page_(std::move(page))
    {}
    const Poppler::Page& poppler() const { return *page_; }

private:
    // Declared before page_ so that it is destroyed after it: the poppler page goes while its
    // document still exists.
    CGPDFDocumentRef document_;
    std::unique_ptr<Poppler::Page> page_;
};

namespace {

// Only the first page is ever shown; a document of any length fits.
constexpr qint64 kMaxPdfBytes = qint64(1) << 30;

void ignorePopplerMessage(const QString&, const QVariant&) {}

CGPDFDocumentRef wrap(std::unique_ptr<Poppler::Document> document, QString* failure)
{
    QString reason;
    if (!document)
        reason = QStringLiteral("It is not a PDF document this program can read.");
    else if (document->isLocked())
        reason = QStringLiteral("The PDF document is protected by a password.");
    else if (document->numPages() < 1)
        reason = QStringLiteral("The PDF document has no pages.");
    // Written on success too, when reason is empty, which clears a text left from an earlier call.
    if (failure)
        *failure = reason;
    return reason.isEmpty() ? std::make_shared<CGPDFDocument>(std::move(document)) : nullptr;
}

// The error function is set for the whole process, hence once only and before the first document
// loads. Both creating functions call this first.
void quietPoppler()
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant()); });
}

} // namespace

CGPDFDocumentRef CGPDFDocumentCreateWithData(const QByteArray& data)
{
    quietPoppler();
    if (data.isEmpty())
        return nullptr;
    return wrap(Poppler::Document::loadFromData(data), nullptr);
}

CGPDFDocumentRef CGPDFDocumentCreateWithURL(const QUrl& url, QString* failure)
{
    quietPoppler();
    const QString path = CFURLCopyFileSystemPath(url);
    if (path.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("It is not a local file.");
        return nullptr;
    }
    FileContents contents = readFileContents(path, kMaxPdfBytes);
    if (!contents.ok()) {
        if (failure)
            *failure = ImageIntakeReadFailure(contents);
        return nullptr;
    }
    if (contents.data.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("The file is empty.");
        return nullptr;
    }
    return wrap(Poppler::Document::loadFromData(contents.data), failure);
}

std::size_t CGPDFDocumentGetNumberOfPages(const CGPDFDocumentRef& document)
{
    return document ? static_cast<std::size_t>(document->poppler().numPages()) : 0;
}

CGPDFPageRef CGPDFDocumentGetPage(const CGPDFDocumentRef& document, std::size_t pageNumber)
{
    // Page 0 must be refused before the subtraction below, which would wrap for an unsigned
    // number. Of three pages, number 3 becomes poppler's index 2.
    if (!document || pageNumber < 1 || pageNumber > CGPDFDocumentGetNumberOfPages(document))
        return nullptr;
    std::unique_ptr<Poppler::Page> page = document->poppler().page(static_cast<int>(pageNumber - 1));
    return page ? std::make_shared<CGPDFPage>(document, std::move(page)) : nullptr;
}

CGRect CGPDFPageGetBoxRect(const CGPDFPageRef& page, CGPDFBox)
{
    if (!page)
        return CGRectZero;
    const QSizeF size = page->poppler().pageSizeF();
    return CGRectMake(0, 0, size.width(), size.height());
}

// With a page 792 points high, 612 x 700 pixels and scale 2, the bitmap is 1224 x 1400. The part
// starts 792 - 700 = 92 points down, which is row 184 when drawing at 144 dots per inch.
QImage CGPDFPageRenderLowerLeft(const CGPDFPageRef& page, QSize pixels, double scale, const std::atomic<bool>* stop)
{
    // Written as a negation so that a scale that is not a number is refused as well.
    if (!page || pixels.isEmpty() || !(scale > 0))
        return {};
    // A side never rounds down to nothing: 3 pixels at scale 0.1 give 0.3, which rounds to 0 and
    // is raised to 1.
    const QSize out = scale == 1 ? pixels
                                 : QSize(std::max(1, int(std::lround(pixels.width() * scale))),
                                         std::max(1, int(std::lround(pixels.height() * scale))));
    if (ImageIntakePixelBytes(out) > ImageIntakeAllocationLimit())
        return {};
    const QSizeF size = page->poppler().pageSizeF();
    // Rendering counts rows from the top: the lower-left part starts this far down.
    const int top = std::max(0, static_cast<int>(std::ceil(size.height())) - pixels.height());
    // Captures nothing, so that the unary plus below can turn it into the plain function pointer
    // poppler takes. The flag therefore travels as a void pointer in a QVariant.
    const auto stopped = [](const QVariant& flag) {
        return static_cast<const std::atomic<bool>*>(flag.value<void*>())->load(std::memory_order_relaxed);
    };
    QImage image =
        page->poppler().renderToImage(72.0 * scale, 72.0 * scale, 0, int(std::lround(top * scale)), out.width(),
                                      out.height(), Poppler::Page::Rotate0, nullptr, nullptr, stop ? +stopped : nullptr,
                                      QVariant::fromValue(const_cast<void*>(static_cast<const void*>(stop))));
    // The flag is read again because drawing may have been cut short: whatever image came back is
    // dropped.
    if (image.isNull() || (stop && *stop))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
