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
