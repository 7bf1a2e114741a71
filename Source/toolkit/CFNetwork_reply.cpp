#include "toolkit/CFNetwork_reply.h"

#include <QList>


namespace {

struct Chunks {
    QByteArray data;
    bool complete = false;
};

qsizetype headEnd(const QByteArray& reply)
{
    const qsizetype at = reply.indexOf("\r\n\r\n");
    return at < 0 ? -1 : at + 4;
}

// The value of the header, lower-cased and trimmed; null when absent.
QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().toLower() == name)
            return lines[i].mid(colon + 1).trimmed().toLower();
    }
    return {};
}

bool isChunked(const QByteArray& head)
{
    return headerValue(head, "transfer-encoding").contains("chunked");
}

Chunks readChunks(const QByteArray& body)
{
    Chunks chunks;
    qsizetype at = 0;
    for (;;) {
        const qsizetype lineEnd = body.indexOf("\r\n", at);
        if (lineEnd < 0)
            return chunks;
        bool ok = false;
        // Chunk extensions after ";" carry nothing we use.
        const qsizetype size = body.mid(at, lineEnd - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return chunks;
        at = lineEnd + 2;
        if (size == 0) {
            chunks.complete = true;
            return chunks;
        }
        chunks.data += body.mid(at, size);
        if (body.size() < at + size + 2)
            return chunks;
        at += size + 2;
    }
}

} // namespace

bool replyIsComplete(const QByteArray& reply)
{
    const qsizetype end = headEnd(reply);
    if (end < 0)
        return false;
    const QByteArray head = reply.left(end);
    if (isChunked(head))
        return readChunks(reply.mid(end)).complete;
    bool ok = false;
    const qint64 length = headerValue(head, "content-length").toLongLong(&ok);
    return ok && reply.size() - end >= length;
}

QByteArray decodeChunkedReply(const QByteArray& reply)
{
    const qsizetype end = headEnd(reply);
    if (end < 0 || !isChunked(reply.left(end)))
        return reply;
    return reply.left(end) + readChunks(reply.mid(end)).data;
}
