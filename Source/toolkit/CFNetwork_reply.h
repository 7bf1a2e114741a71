#pragma once
// Reading an HTTP/1.1 reply held whole in a buffer: whether it has ended and
// its chunked body decoded.

#include <QByteArray>

// True once the headers and the whole body (by Content-Length, or up to the
// last chunk) are in; a reply without either ends only when the server closes.
bool replyIsComplete(const QByteArray& reply);
// Status line and headers as they came, followed by the chunks' data; a reply
// that is not chunked comes back as it is. Chunks cut short keep what arrived.
QByteArray decodeChunkedReply(const QByteArray& reply);
