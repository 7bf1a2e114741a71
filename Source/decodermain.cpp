// The decoder program: one decode that cannot stop part-way, ordered by the
// program on descriptor 3 and answered there (DecoderProcess.h). It dies with
// the program, bounds itself and enters its sandbox before it parses a byte.

#include "platform/imageio/DecoderChannel.h"
#include "platform/imageio/DecoderSandbox.h"
#include "platform/imageio/IsolatedDecode.h"

#include <QImageReader>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kSocket = 3;

// Says each step of the decode to the program; a step it cannot say ends the process.
class ChannelSink : public IsolatedDecodeSink {
public:
    void learned(const IsolatedDecodeLearned& learned) override
    {
        said(sendFrame(kSocket, DecoderFrameKind::Learned, learnedPayload(learned)));
    }
    bool previewed(CGImageRef preview) override
    {
        said(sendPicture(kSocket, DecoderFrameKind::Preview, preview));
        return true;
    }
    void finished(CGImageRef picture, const QString& failure) override
    {
        if (picture)
            said(sendPicture(kSocket, DecoderFrameKind::Picture, picture));
        else
            said(sendFrame(kSocket, DecoderFrameKind::Failure, failurePayload(failure)));
    }

private:
    static void said(bool sent)
    {
        if (!sent)
            std::_Exit(EXIT_FAILURE);
    }
};

// A page of a filled shape and a small JPEG picture, drawn while the process
// waits for its order, so that the libraries' first use (poppler's settings
// and painter, the JPEG decoder) is paid then rather than while the user waits.
constexpr char kWarmingPage[] =
    "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids [3 0 R] "
    "/Count 1 >>\nendobj\n3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 16 16] /Resources << /XObje"
    "ct << /Im0 5 0 R >> >> /Contents 4 0 R >>\nendobj\n4 0 obj\n<< /Length 58 >>\nstream\nq 0.5 0.5 0.5 r"
    "g 0 0 16 16 re f 16 0 0 16 0 0 cm /Im0 Do Q\nendstream\nendobj\n5 0 obj\n<< /Type /XObject /Subtype /"
    "Image /Width 16 /Height 16 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length 301 "
    ">>\nstream\n\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00"
    "C\x00\x06"
    "\x04\x05\x06\x05\x04\x06\x06\x05\x06\x07\x07\x06\x08\n\x10\n\n\x09\x09\n\x14\x0e\x0f\x0c\x10\x17\x14\x18"
    "\x18\x17\x14\x16\x16\x1a\x1d%\x1f\x1a\x1b#\x1c\x16\x16 , #&')*)\x19\x1f-0-(0%()(\xff\xdb\x00"
    "C\x01\x07"
    "\x07\x07\n\x08\n\x13\n\n\x13(\x1a\x16\x1a((((((((((((((((((((((((((((((((((((((((((((((((((\xff\xc0\x00"
    "\x11\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xc4\x00\x16\x00\x01\x01\x01\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x06\x07\xff\xc4\x00\x16\x10\x00\x03\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x14"
    "a\xff\xc4\x00\x14\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x06\xff\xc4\x00\x16\x11\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x16"
    "b\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\xca\xdc\xa1\xcaO9C\x94"
    "`\x89#\xd7:\x3f\xff\xd9\nendstream\nendobj\nxref\n0 6\n0000000000 65535 f \n0000000009 00000 n \n0000"
    "000058 00000 n \n0000000115 00000 n \n0000000243 00000 n \n0000000351 00000 n \ntrailer\n<< /Size 6 /"
    "Root 1 0 R >>\nstartxref\n817\n%%EOF\n";

class DiscardingSink : public IsolatedDecodeSink {
public:
    void learned(const IsolatedDecodeLearned&) override {}
    bool previewed(CGImageRef) override { return true; }
    void finished(CGImageRef, const QString&) override {}
};

void warmUp()
{
    DiscardingSink sink;
    const QByteArray page = QByteArray::fromRawData(kWarmingPage, sizeof kWarmingPage - 1);
    decodeIsolated({IsolatedDecodeKind::PdfPage, {}, page, {}}, sink);
}

// A library that finds no memory where it cannot say so aborts or faults
// right after; the C library has then left ENOMEM behind.
void endOnFatalSignal(int signal)
{
    if (errno == ENOMEM)
        _exit(kDecoderOutOfMemory);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void tellMemoryDeaths()
{
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS})
        std::signal(signal, endOnFatalSignal);
}

std::optional<DecoderOrder> takeOrder()
{
    DecoderFrame frame;
    if (receiveFrame(kSocket, frame) != FrameRead::Frame)
        return std::nullopt;
    return readOrder(frame);
}

} // namespace

int main()
{
    // A program gone before this line has closed its end of the socket, which the read of the order finds.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return kDecoderSetupFailed;
    // A descriptor the program left open by mistake (a connection) would be a way out of the sandbox.
    if (close_range(kSocket + 1, ~0U, 0) != 0)
        return kDecoderSetupFailed;
    warmUp();
    const std::optional<DecoderOrder> order = takeOrder();
    if (!order)
        return kDecoderSetupFailed;
    QImageReader::setAllocationLimit(order->allocationLimitMegabytes);
    if (!limitDecoderProcess(order->limits) || !enterDecoderSandbox())
        return kDecoderSetupFailed;
    tellMemoryDeaths();
    ChannelSink sink;
    decodeIsolated(order->request, sink);
    return EXIT_SUCCESS;
}
