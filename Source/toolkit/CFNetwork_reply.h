#pragma once
// Reading an HTTP/1.1 reply as it arrives, each byte once: the status line and
// headers, then the body by its Content-Length, by chunks (decoded on the
// way), or up to the end of the stream. A length or chunk size from the
// server is bounded before it is used.

#include <QByteArray>
#include <QByteArrayView>

class HttpReplyReader {
public:
    void append(QByteArrayView bytes);
    // The headers and the whole body (by Content-Length, or up to the last
    // chunk) are in; a reply with neither ends only when the server closes.
    bool isComplete() const { return stage_ == Stage::Done && !malformed_; }
    // A chunk size that is no number, or a length or chunk size beyond any
    // reply we take: nothing more is read.
    bool isMalformed() const { return malformed_; }
    // Status line and headers as they came, followed by the body with any
    // chunks decoded (chunks cut short keep what arrived); before the headers
    // are complete, what came so far. Empty but not null when nothing came.
    const QByteArray& reply() const { return stage_ == Stage::Head ? head_ : reply_; }
    bool hasHead() const { return stage_ != Stage::Head; }
    // The body as far as it came, chunks decoded; empty before the headers are complete.
    QByteArray body() const { return hasHead() ? reply_.mid(head_.size()) : QByteArray(); }
    // The status line's code, three digits from 100 on; 0 before the headers
    // are complete or when it has none.
    int statusCode() const;
    // The value of the first header of that name (any case), trimmed; null when absent.
    QByteArray header(const QByteArray& name) const;
    // Body bytes declared and not yet come: the rest of the Content-Length or
    // of the current chunk. A reply is at least this much longer.
    qint64 bytesDeclaredAhead() const { return stage_ == Stage::Length || stage_ == Stage::ChunkData ? remaining_ : 0; }

    // The largest length or chunk taken.
    static constexpr qint64 kMaxChunk = qint64(1) << 40;

private:
    enum class Stage { Head, Length, ChunkSize, ChunkData, ChunkEnd, UntilClose, Done };

    void startBody();
    void readBody(QByteArrayView bytes);
    // Takes a line of the chunked framing; false while it is not complete.
    bool takeLine(QByteArrayView bytes, qsizetype& at);
    void chunkSizeRead();

    Stage stage_ = Stage::Head;
    QByteArray head_ = QByteArray("");
    QByteArray reply_;
    QByteArray line_;
    qsizetype scanned_ = 0;
    qint64 remaining_ = 0;
    bool malformed_ = false;
};
