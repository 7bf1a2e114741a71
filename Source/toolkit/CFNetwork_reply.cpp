/*
 * Splits the bytes of a reply into head and body in one pass. append gathers the head up to its
 * blank line, startBody picks from the headers how the body ends, and readBody consumes the later
 * bytes as stage_ says. head_ then stays as it is, while reply_ starts as a copy of it and grows
 * by decoded body bytes, so head_.size() marks where the body begins. Between calls, remaining_
 * keeps what is left of a length or chunk and line_ an unfinished framing line. A refused size
 * sets malformed_ and the stage to Done, after which further bytes are ignored.
 */
#include "toolkit/CFNetwork_reply.h"

#include <QList>

#include <algorithm>

namespace {

// Longer size lines carry extensions nobody needs.
constexpr qsizetype kMaxLine = 4096;

// The value of the header, trimmed; null when absent. The name is lower case.
QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().toLower() == name)
            return lines[i].mid(colon + 1).trimmed();
    }
    return {};
}

// The chunk size of a size line (extensions after ";" carry nothing we use);
// -1 when it is no hexadecimal number of at most kMaxChunk.
qint64 chunkSize(const QByteArray& line)
{
    const qsizetype extensions = line.indexOf(';');
    const QByteArray digits = (extensions < 0 ? line : line.left(extensions)).trimmed();
    // Without this an empty line would count as size 0 and pass for the last chunk.
    if (digits.isEmpty())
        return -1;
    qint64 size = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        // Tested before multiplying, so size is at most 2^36 here and the product cannot overflow.
        // "10000000000" (2^40) passes; "10000000001" gets through the loop and is refused by the
        // last comparison.
        if (digit < 0 || size > HttpReplyReader::kMaxChunk / 16)
            return -1;
        size = size * 16 + digit;
    }
    return size <= HttpReplyReader::kMaxChunk ? size : -1;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

int HttpReplyReader::statusCode() const
{
    if (!hasHead())
        return 0;
    // "HTTP/1.1 200 OK": the second word, three digits from 100 on (as a
    // number, "+20" and "020" would pass).
    const QList<QByteArray> words = head_.left(head_.indexOf('\n')).simplified().split(' ');
    // value() gives an empty array when there is no second word, and the size test then keeps
    // code[0] from being read.
    const QByteArray code = words.value(1);
    const bool threeDigits = code.size() == 3 && std::all_of(code.begin(), code.end(), isAsciiDigit);
    return threeDigits && code[0] != '0' && words.value(0).startsWith("HTTP/") ? code.toInt() : 0;
}

QByteArray HttpReplyReader::header(const QByteArray& name) const
{
    return hasHead() ? headerValue(head_, name.toLower()) : QByteArray();
}

void HttpReplyReader::append(QByteArrayView bytes)
{
    if (stage_ != Stage::Head) {
        readBody(bytes);
        return;
    }
    head_.append(bytes);
    // The blank line may straddle two reads.
    const qsizetype end = head_.indexOf("\r\n\r\n", std::max<qsizetype>(0, scanned_ - 3));
    if (end < 0) {
        // At most three of the four bytes sought can be in already: with 100 bytes held, the next
        // search starts at 97.
        scanned_ = head_.size();
        return;
    }
    const QByteArray rest = head_.mid(end + 4);
    head_.truncate(end + 4);
    // Copied before the stage changes, because reply() switches from head_ to reply_ as soon as
    // the stage is no longer Head.
    reply_ = head_;
    startBody();
    readBody(rest);
}

void HttpReplyReader::startBody()
{
    // Chunked framing is tested first, so a Content-Length beside it is ignored.
    if (headerValue(head_, "transfer-encoding").toLower().contains("chunked")) {
        stage_ = Stage::ChunkSize;
        return;
    }
    bool ok = false;
    // An absent or unreadable length leaves ok false and, like a negative one, means reading until
    // the close. A negative remaining_ does no harm there, since it is used only in the Length and
    // ChunkData stages.
    remaining_ = headerValue(head_, "content-length").toLongLong(&ok);
    if (ok && remaining_ > kMaxChunk) {
        malformed_ = true;
        stage_ = Stage::Done;
        return;
    }
    stage_ = !ok || remaining_ < 0 ? Stage::UntilClose : remaining_ == 0 ? Stage::Done : Stage::Length;
}

bool HttpReplyReader::takeLine(QByteArrayView bytes, qsizetype& at)
{
    // Moves at past the newline, or to the end of the bytes when there is none. The text stays in
    // line_ across calls, so the caller must clear it once the line is complete.
    const qsizetype newline = bytes.indexOf('\n', at);
    const qsizetype end = newline < 0 ? bytes.size() : newline;
    line_.append(bytes.sliced(at, end - at));
    at = newline < 0 ? end : end + 1;
    if (line_.size() > kMaxLine) {
        malformed_ = true;
        stage_ = Stage::Done;
        return false;
    }
    return newline >= 0;
}

void HttpReplyReader::chunkSizeRead()
{
    const qint64 size = chunkSize(line_);
    line_.clear();
    if (size < 0) {
        malformed_ = true;
        stage_ = Stage::Done;
        return;
    }
    // A zero chunk ends the reply at once; trailer lines after it are not read. "1a;x" gives 26
    // bytes of data to come.
    remaining_ = size;
    stage_ = size == 0 ? Stage::Done : Stage::ChunkData;
}

void HttpReplyReader::readBody(QByteArrayView bytes)
{
    qsizetype at = 0;
    // Each pass takes at least one byte, because Length and ChunkData are entered only with
    // remaining_ above 0. "4\r\nWiki\r\n0\r\n" goes through ChunkSize, ChunkData, ChunkEnd and
    // ChunkSize to Done and adds "Wiki" to reply_.
    while (at < bytes.size() && stage_ != Stage::Done) {
        switch (stage_) {
        case Stage::UntilClose:
            reply_.append(bytes.sliced(at));
            at = bytes.size();
            break;
        case Stage::Length:
        case Stage::ChunkData: {
            const qsizetype n = qsizetype(std::min<qint64>(remaining_, bytes.size() - at));
            reply_.append(bytes.sliced(at, n));
            at += n;
            remaining_ -= n;
            if (remaining_ == 0)
                stage_ = stage_ == Stage::Length ? Stage::Done : Stage::ChunkEnd;
            break;
        }
        case Stage::ChunkEnd:
            // The line break after a chunk's data.
            if (takeLine(bytes, at)) {
                line_.clear();
                stage_ = Stage::ChunkSize;
            }
            break;
        case Stage::ChunkSize:
            if (takeLine(bytes, at))
                chunkSizeRead();
            break;
        case Stage::Head:
        case Stage::Done: return;
        }
    }
}
