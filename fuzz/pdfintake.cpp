// Any bytes as a PDF document taken in as a picture: the document opened by
// poppler and its first page sized and drawn as the intake does, within its
// limits. A page larger than the display is drawn at display size, as the
// intake shows it first; the full-size draw of such a page runs the same code
// at a larger scale, which would only spend the run filling pixels. Each
// draw is stopped after a time cap, as the user may stop a slow one.

#include "deadline.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/imageio/CGPDFDocument.h"
#include "toolkit/CGglue_pdf.h"

#include <QGuiApplication>
#include <QImageReader>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// What the program allows at start-up, in megabytes.
constexpr int kProgramAllocationLimit = 2048;
constexpr auto kTimeCap = std::chrono::seconds(2);
const QSize kDisplay(1280, 800);

// The alert about a page cut to the largest side is answered at once.
class AnsweringPresenter : public AlertPresenter {
public:
    int present(const AlertRequest&) override { return 1; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QImageReader::setAllocationLimit(kProgramAllocationLimit);
    AlertPresenter::install(std::make_unique<AnsweringPresenter>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CGPDFDocumentRef document =
        CGPDFDocumentCreateWithData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const CGPDFPageRef page = CGPDFDocumentGetPage(document, 1);
    if (!page)
        return 0;
    const QSize pixels = CGGLUE_PDFPAGEPIXELS(page);
    std::atomic<bool> stop = false;
    const Deadline deadline(stop, kTimeCap);
    (void)CGPDFPageRenderLowerLeft(page, pixels, pdfPageDisplayScale(pixels, kDisplay).value_or(1), &stop);
    return 0;
}
