// Any bytes as what a decoder process says to the program: read from a
// socket frame by frame as the program reads them, each frame by the reader
// of its kind. The process parses hostile files, so the program trusts none
// of it: no input may crash the reader, and a failure it tells stays short.

#include "platform/imageio/DecoderChannel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// What one socket's buffer takes without a reader, so that the write never waits.
constexpr std::size_t kMostBytes = 64 << 10;

void readFrame(const DecoderFrame& frame)
{
    switch (frame.kind) {
    case DecoderFrameKind::Request: (void)readOrder(frame); break;
    case DecoderFrameKind::Learned: (void)readLearned(frame); break;
    case DecoderFrameKind::Preview:
    case DecoderFrameKind::Picture: (void)readPicture(frame); break;
    case DecoderFrameKind::Failure:
        if (const std::optional<QString> failure = readFailure(frame);
            failure && failure->size() > kMostFailureCharacters)
            std::abort();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        std::abort();
    const int buffer = int(kMostBytes) * 2;
    ::setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    ::setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    const std::size_t sent = std::min(size, kMostBytes);
    if (sent > 0 && ::send(ends[1], data, sent, MSG_NOSIGNAL) < 0)
        std::abort();
    ::close(ends[1]);
    const UniqueFd socket(ends[0]);
    for (;;) {
        DecoderFrame frame;
        if (receiveFrame(socket.get(), frame) != FrameRead::Frame)
            break;
        readFrame(frame);
    }
    return 0;
}
