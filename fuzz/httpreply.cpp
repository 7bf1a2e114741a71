// Any bytes as an HTTP reply, handed over whole and in pieces whose size the
// first byte picks: every split must read the same, and nothing may crash.

#include "toolkit/CFNetwork_reply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = data[0] + 1;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    HttpReplyReader whole;
    whole.append(bytes);
    HttpReplyReader pieces;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        pieces.append(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    if (whole.reply() != pieces.reply() || whole.isComplete() != pieces.isComplete()
        || whole.isMalformed() != pieces.isMalformed())
        std::abort();
    return 0;
}
