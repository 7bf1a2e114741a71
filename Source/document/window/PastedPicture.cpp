#include "document/window/PastedPicture.h"

#include "document/window/PictureIntake.h"
#include "platform/imageio/DecoderProcess.h"
#include "toolkit/CFDataUtils.h"
#include "toolkit/CGglue_pdf.h"

#include <QByteArray>
#include <QImage>

namespace {

// What the pasteboard offers, read on the window's thread.
struct PastedData {
    QByteArray bitmap;
    QByteArray pdf;
    QImage image;
};

PastedData pastedData(const NSPasteboard& pasteboard)
{
    PastedData data;
    data.bitmap = pasteboard.dataForType(NSTIFFPboardType);
    data.pdf = pasteboard.dataForType(NSPDFPboardType);
    // Another program's bitmap would be decoded here from the very bytes read
    // above: asked for only when there are none.
    if (data.bitmap.isNull())
        data.image = pasteboard.image();
    return data;
}

IsolatedDecodeRequest pdfDataRequest(const QByteArray& pdf, QSize display = {})
{
    return {IsolatedDecodeKind::PdfPage, {}, pdf, display};
}

// The first page of PDF data at one pixel per point, drawn in the decoder's
// process. A page cut to the largest side is cut without the alert, which
// this thread cannot raise.
CGImageRef pdfDataPicture(const QByteArray& pdf, const std::atomic<bool>& stop)
{
    return decodeApart(pdfDataRequest(pdf), &stop).picture;
}

CGImageRef pasteboardPicture(const PastedData& data, QString& failure, const std::atomic<bool>& stop)
{
    CGImageRef image;
    if (!data.bitmap.isNull())
        image = CFDATAUTILS_CONVERTCFDATATOIMAGE(data.bitmap, &failure, &stop);
    if (!image && !data.pdf.isNull() && !stop)
        image = pdfDataPicture(data.pdf, stop);
    if (!image && !stop)
        image = CGImageCreateWithQImage(data.image);
    if (image || stop)
        failure.clear();
    else if (failure.isEmpty())
        failure = QStringLiteral("It is not a picture this program can read.");
    return image;
}

} // namespace

std::unique_ptr<ImageSourceLoad> pasteboardPictureLoad(const NSPasteboard& pasteboard)
{
    PastedData data = pastedData(pasteboard);
    if (data.bitmap.isNull() && data.pdf.isNull() && data.image.isNull())
        return nullptr;
    // PDF data alone goes the way of a PDF file: display size first, and the cut told.
    if (data.bitmap.isNull() && data.image.isNull())
        return std::make_unique<ImageSourceLoad>(pdfDataRequest(data.pdf, pictureDisplayPixels()), alertPdfPageCut);
    return std::make_unique<ImageSourceLoad>([data = std::move(data)](QString& failure, const std::atomic<bool>& stop) {
        return pasteboardPicture(data, failure, stop);
    });
}
