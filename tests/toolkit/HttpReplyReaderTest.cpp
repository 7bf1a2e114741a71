/*
 * Checks a reader that takes an HTTP reply piece by piece, undoes chunked transfer and reports
 * whether the reply is complete or malformed. The first test compares whole replies for several
 * ways of cutting up the same bytes; the second looks at the status, one header and the body taken
 * from them. A reply that is neither complete nor malformed is simply still open.
 */
#include "toolkit/CFNetwork_reply.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The reader keeps the head unchanged, including the chunked header, and puts the decoded body
// after it, so expected replies start with this text too.
const QByteArray kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// Feeds the bytes in pieces of the given size (0: all at once).
HttpReplyReader fed(const QByteArray& bytes, qsizetype piece)
{
    HttpReplyReader reader;
    if (piece == 0)
        reader.append(bytes);
    // Without the test on piece, a size of 0 would never advance and the loop would not end. The
    // last piece may be shorter: 10 bytes in pieces of 7 go in as 7 and 3.
    for (qsizetype at = 0; piece > 0 && at < bytes.size(); at += piece)
        reader.append(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    return reader;
}

} // namespace

TEST(HttpReplyReader, ReadsTheSameWhateverPiecesTheBytesComeIn)
{
    const struct {
        const char* name;
        QByteArray bytes;
        // Stays false when the head gives neither a length nor chunks, because only the closing of
        // the connection ends such a body.
        bool complete;
        bool malformed;
        // Chunk sizes are hexadecimal, so "A" announces the ten digits, and what follows a
        // semicolon is skipped. After a bad size the chunks already decoded are kept, but bytes
        // behind it are dropped; the same goes for the body after an impossible length.
        QByteArray reply;
    } cases[] = {
        {"by length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, false,
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"},
        {"length not reached", "HTTP/1.1 200 OK\r\ncontent-length: 9\r\n\r\nhello", false, false,
         "HTTP/1.1 200 OK\r\ncontent-length: 9\r\n\r\nhello"},
        {"no body", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", true, false,
         "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n"},
        {"until the server closes", "HTTP/1.0 200 OK\r\n\r\nabc", false, false, "HTTP/1.0 200 OK\r\n\r\nabc"},
        {"headers not complete", "HTTP/1.1 200 OK\r\nContent-Le", false, false, "HTTP/1.1 200 OK\r\nContent-Le"},
        {"chunks with an extension", kChunkedHead + "3;x=1\r\nabc\r\nA\r\n0123456789\r\n0\r\n\r\n", true, false,
         kChunkedHead + "abc0123456789"},
        {"chunks cut short", kChunkedHead + "5\r\nab", false, false, kChunkedHead + "ab"},
        {"a chunk size beyond any reply", kChunkedHead + "3\r\nabc\r\n7fffffffffffffff\r\nabc", false, true,
         kChunkedHead + "abc"},
        {"a chunk size past 64 bits", kChunkedHead + "ffffffffffffffffffff\r\nabc", false, true, kChunkedHead},
        {"a chunk size that is no number", kChunkedHead + "-3\r\nabc", false, true, kChunkedHead},
        {"a length beyond any reply", "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\nabc", false, true,
         "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\n"},
        {"nothing", "", false, false, ""},
    };
    for (const auto& c : cases) {
        // Pieces of one byte split every line ending and every chunk size, which the reader must
        // carry over between calls.
        for (qsizetype piece : {0, 1, 7}) {
            const HttpReplyReader reader = fed(c.bytes, piece);
            EXPECT_EQ(reader.isComplete(), c.complete) << c.name << ", pieces of " << piece;
            EXPECT_EQ(reader.isMalformed(), c.malformed) << c.name << ", pieces of " << piece;
            EXPECT_EQ(reader.reply(), c.reply) << c.name << ", pieces of " << piece;
            // Checked separately because QByteArray treats null and empty as equal. Even with no
            // input the reply must be empty rather than null.
            EXPECT_FALSE(reader.reply().isNull()) << c.name;
        }
    }
}

TEST(HttpReplyReader, GivesTheStatusHeadersAndBodyOnceTheHeadIsIn)
{
    const struct {
        QByteArray bytes;
        // Counts only as three digits with no sign and no leading zero, after an HTTP version;
        // otherwise it is 0. The reason text may be missing, as in the 404 case.
        int status;
        // Spaces around the value are removed, and the header is found although the reply spells
        // its name in lower case. Until the blank line after the head arrives there is no status
        // or location, even if their text is already in.
        QByteArray location;
        QByteArray body;
    } cases[] = {
        {"HTTP/1.1 302 Found\r\nlocation:  /next?a=B \r\nContent-Length: 2\r\n\r\nhi", 302, "/next?a=B", "hi"},
        {kChunkedHead + "3\r\nabc\r\n0\r\n\r\n", 200, {}, "abc"},
        {"HTTP/1.0 404\r\n\r\n", 404, {}, ""},
        {"HTTP/1.1 2000 Odd\r\n\r\n", 0, {}, ""},
        {"HTTP/1.1 +30 Odd\r\n\r\n", 0, {}, ""},
        {"HTTP/1.1 -30 Odd\r\n\r\n", 0, {}, ""},
        {"HTTP/1.1 030 Odd\r\n\r\n", 0, {}, ""},
        {"SMTP ready 220\r\n\r\n", 0, {}, ""},
        {"HTTP/1.1 302 Found\r\nLocation: /x", 0, {}, {}}, // the head is not complete
    };
    for (const auto& c : cases) {
        const HttpReplyReader reader = fed(c.bytes, 0);
        EXPECT_EQ(reader.statusCode(), c.status) << c.bytes.toStdString();
        EXPECT_EQ(reader.header("Location"), c.location) << c.bytes.toStdString();
        EXPECT_EQ(reader.body(), c.body) << c.bytes.toStdString();
    }
}
