// Any bytes as a PDF document taken in as a picture, through the decode that
// the program runs in its decoder process, here in-process: the document
// opened by poppler and its first page sized and drawn as the intake draws it,
// within its limits. A page larger than the display is drawn at display size,
// as the intake shows it first, and the decode ends there: the full-size draw
// of such a page runs the same code at a larger scale, which would only spend
// the run filling pixels. Each decode is stopped after a time cap, as the
// program kills a slow one.

#include "deadline.h"
#include "platform/imageio/IsolatedDecode.h"

#include <QGuiApplication>
#include <QImageReader>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace {

// What the program allows at start-up, in megabytes.
constexpr int kProgramAllocationLimit = 2048;
constexpr auto kTimeCap = std::chrono::seconds(2);
const QSize kDisplay(1280, 800);

// Takes the first picture and ends the decode there.
class FirstPicture : public IsolatedDecodeSink {
public:
    void learned(const IsolatedDecodeLearned&) override {}
    bool previewed(CGImageRef) override { return false; }
    void finished(CGImageRef, const QString&) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QImageReader::setAllocationLimit(kProgramAllocationLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IsolatedDecodeRequest request;
    request.kind = IsolatedDecodeKind::PdfPage;
    request.bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    request.display = kDisplay;
    std::atomic<bool> stop = false;
    const Deadline deadline(stop, kTimeCap);
    FirstPicture sink;
    decodeIsolated(request, sink, &stop);
    return 0;
}
