/*
 * Runs one decode request and reports to its sink in a fixed order: what was learned, perhaps a
 * preview, then the finished picture or a reason. PDF pages and other pictures take separate roads
 * with that same order. A sink that refuses the preview ends the run at once, with no finished
 * call after it, and memory that runs out on either road becomes a finished call with its own
 * message. The rest decides which data belongs on the isolated road and works out the size and
 * scale at which a PDF page is drawn.
 */
#include "platform/imageio/IsolatedDecode.h"

#include "platform/core/FileContents.h"
#include "platform/core/LargestSide.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/CGPDFDocument.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/IntakeLimits.h"

#include <QUrl>

#include <algorithm>
#include <climits>
#include <limits>
#include <new>

namespace {

// A path wins over bytes. The file road fills in its own reason; the bytes road has none to pass
// on, so a fixed sentence stands in.
CGPDFDocumentRef openPdf(const IsolatedDecodeRequest& request, QString& failure)
{
    if (!request.path.isEmpty())
        return CGPDFDocumentCreateWithURL(QUrl::fromLocalFile(request.path), &failure);
    CGPDFDocumentRef document = CGPDFDocumentCreateWithData(request.bytes);
    if (!document)
        failure = QStringLiteral("It is not a PDF document this program can read.");
    return document;
}

void decodePdfPage(const IsolatedDecodeRequest& request, IsolatedDecodeSink& sink, const std::atomic<bool>* stop)
{
    QString failure;
    // Page numbers count from 1. failure is filled while the argument is evaluated, so it is ready
    // when the page turns out null.
    const CGPDFPageRef page = CGPDFDocumentGetPage(openPdf(request, failure), 1);
    if (!page) {
        sink.finished({}, failure.isEmpty() ? pdfPageNotDrawn() : failure);
        return;
    }
    const QSize pixels = pdfPagePixels(page);
    const QSize uncut = pdfPageUncutPixels(page);
    // The uncut size is passed only when it differs: a page of 24000 x 6000 points reports 12000 x
    // 3000 and, beside it, the 24000 x 6000.
    sink.learned({pixels, {}, uncut != pixels ? std::optional(uncut) : std::nullopt});
    if (const std::optional<double> scale = pdfPageDisplayScale(pixels, request.display)) {
        CGImageRef preview = CGImageCreateWithQImage(CGPDFPageRenderLowerLeft(page, pixels, *scale, stop));
        if (preview && !sink.previewed(std::move(preview)))
            return;
    }
    CGImageRef picture = CGImageCreateWithQImage(CGPDFPageRenderLowerLeft(page, pixels, 1, stop));
    // Taken before the move, which empties picture; a test inside the call below could run after
    // it.
    const bool drawn = picture != nullptr;
    sink.finished(std::move(picture), drawn ? QString() : pdfPageNotDrawn());
}

void decodePicture(const IsolatedDecodeRequest& request, IsolatedDecodeSink& sink, const std::atomic<bool>* stop)
{
    QString failure;
    const CGImageSourceRef source = request.path.isEmpty()
                                        ? CGImageSourceCreateWithData(request.bytes)
                                        : CGImageSourceCreateWithURL(QUrl::fromLocalFile(request.path), &failure);
    const std::optional<QVariantMap> properties = CGImageSourceCopyPropertiesAtIndex(source, 0);
    if (properties) {
        // A missing key gives 0, so a size with a zero side can reach the sink.
        const QSize size(properties->value(kCGImagePropertyPixelWidth).toInt(),
                         properties->value(kCGImagePropertyPixelHeight).toInt());
        sink.learned({size, *properties, std::nullopt});
    }
    if (CGImageRef preview = CGImageSourceCreateReducedImageAtIndex(source, 0, request.display, stop);
        preview && !sink.previewed(std::move(preview)))
        return;
    CGImageRef picture = CGImageSourceCreateImageAtIndex(source, 0, &failure, stop);
    // Opening from bytes has no place for a reason, so a null picture may arrive here without one;
    // the user still gets a sentence.
    if (!picture && failure.isEmpty())
        failure = QStringLiteral("It is not a picture this program can read.");
    sink.finished(std::move(picture), failure);
}

} // namespace

void decodeIsolated(const IsolatedDecodeRequest& request, IsolatedDecodeSink& sink, const std::atomic<bool>* stop)
{
    try {
        if (request.kind == IsolatedDecodeKind::PdfPage)
            decodePdfPage(request, sink, stop);
        else
            decodePicture(request, sink, stop);
    } catch (const std::bad_alloc&) {
        // The sink may already have had learned or previewed calls by now; this call still closes
        // the sequence.
        sink.finished({}, ImageIntakeOutOfMemory());
    }
}

bool pictureNeedsIsolatedDecode(const QByteArray& head) { return ImageDataIsJpeg2000(head); }

namespace {

// The size cap is the decode's business; the reader counts one byte past its cap.
OpenedFile openedAnySize(const QString& path) { return OpenedFile(path, std::numeric_limits<qint64>::max() / 2); }

} // namespace

bool pictureFileNeedsIsolatedDecode(const QString& path)
{
    // Enough for either signature.
    constexpr qint64 kHeadBytes = 12;
    // The JP2 signature is 12 bytes and that of a bare codestream 4, so a shorter file simply
    // matches neither.
    const FileContents head = openedAnySize(path).readOn({}, kHeadBytes);
    return head.ok() && pictureNeedsIsolatedDecode(head.data);
}

QString isolatedDecodeFileFailure(const QString& path)
{
    const OpenedFile file = openedAnySize(path);
    return file.ok() ? QString() : file.readOn({}).failure;
}

QString pdfPageNotDrawn() { return QStringLiteral("Its first page could not be drawn."); }

QSize pdfPageUncutPixels(const CGPDFPageRef& page)
{
    if (!page)
        return {};
    const CGRect box = CGPDFPageGetBoxRect(page, kCGPDFMediaBox);
    // The upper bound comes before the cast, since a double beyond int's range has no defined
    // conversion. Fractions are dropped (595.28 points give 595) and no side falls below 1.
    const auto side = [](CGFloat points) { return std::max(1, int(std::min<CGFloat>(points, INT_MAX))); };
    return QSize(side(box.size.width), side(box.size.height));
}

QSize pdfPagePixels(const CGPDFPageRef& page)
{
    const QSize uncut = pdfPageUncutPixels(page);
    if (uncut.width() <= kPdfPageMostSide && uncut.height() <= kPdfPageMostSide)
        return uncut;
    long long width = uncut.width(), height = uncut.height();
    scaleToLargestSide(width, height, kPdfPageMostSide);
    // The short side of a very thin page could shrink to nothing in proportion, so each side keeps
    // at least one pixel.
    return QSize(std::max(1, int(width)), std::max(1, int(height)));
}

std::optional<double> pdfPageDisplayScale(QSize pixels, QSize display)
{
    // 3000 x 1000 pixels on a 1500 x 1500 display fit as 1500 x 500, which gives a scale of 0.5.
    const QSize fitted = pixels.scaled(display, Qt::KeepAspectRatio);
    if (display.isEmpty() || fitted.width() >= pixels.width() || fitted.height() >= pixels.height())
        return std::nullopt;
    // Fitted sides are whole numbers, so the two ratios can differ a little: 595 x 842 on 400 x
    // 400 fits as 282 x 400, ratios 0.474 and 0.475. The larger is taken so that neither side is
    // drawn short of the fitted size.
    return std::max(double(fitted.width()) / pixels.width(), double(fitted.height()) / pixels.height());
}
