// Any bytes as an HTTP reply, read as the clients read one: after every piece
// that arrives, how much body is still declared; at the end whether it is
// complete or malformed, the status code, the headers a client asks for and
// the body. The reply is handed over whole and in pieces whose size the
// first byte picks: every split must read the same, and nothing may crash.

#include "toolkit/CFNetwork_reply.h"

#include <QByteArrayList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QByteArrayList kHeaders = {"Location", "content-length", "Transfer-Encoding", "CONTENT-TYPE"};

// The transfer adds what is declared ahead to what it has received after
// every piece, so that sum must stay far from the end of 64 bits.
void checkDeclaredAhead(const HttpReplyReader& reader)
{
    const qint64 ahead = reader.bytesDeclaredAhead();
    if (ahead < 0 || ahead > HttpReplyReader::kMaxChunk)
        std::abort();
}

// What the clients read of a reply once it has ended.
struct Read {
    QByteArray reply;
    bool complete = false;
    bool malformed = false;
    bool hasHead = false;
    int status = 0;
    QByteArrayList headers;
    QByteArray body;

    explicit Read(const HttpReplyReader& reader)
        : reply(reader.reply()), complete(reader.isComplete()), malformed(reader.isMalformed()),
          hasHead(reader.hasHead()), status(reader.statusCode()), body(reader.body())
    {
        // A status code is three digits from 100 on, or none.
        if (status != 0 && (status < 100 || status > 999))
            std::abort();
        for (const QByteArray& name : kHeaders) {
            const QByteArray value = reader.header(name);
            if (value != value.trimmed() || (!hasHead && !value.isNull()))
                std::abort();
            headers.append(value);
        }
    }
    bool operator==(const Read&) const = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = data[0] + 1;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    HttpReplyReader whole;
    whole.append(bytes);
    checkDeclaredAhead(whole);
    HttpReplyReader pieces;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        pieces.append(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        checkDeclaredAhead(pieces);
    }
    if (Read(whole) != Read(pieces))
        std::abort();
    return 0;
}
